#pragma once
// The page-side half of the bridge: the script that the viewer installs in
// its own script world of every document, the names of what it defines, how
// they are called, and what their answers say.

#include <QString>
#include <QVariant>

#include <optional>

// The title writer, the views through which a run reads the forms' own
// properties, the custom controls' properties, the document's token, the
// watch over what the scans read, and the two functions named below.
QString BridgeWorldScript();
// Runs a script text as a whole and answers with the text that it last wrote
// to the title.
inline constexpr char kBridgeRun[] = "runReadingTitle";
// Answers how far the document has come.
inline constexpr char kBridgeState[] = "documentState";
// Set to true in the document on show when a main-frame navigation begins.
inline constexpr char kBridgeLeft[] = "navigationBegun";

// `text` as a double-quoted JavaScript string literal, in plain ASCII.
QString JavaScriptStringLiteral(const QString& text);
// The call of kBridgeRun with `script`; one that `beginsScan` starts the
// count of what changes under the scan.
QString BridgeRunCall(const QString& script, bool beginsScan = false);
// The call of kBridgeState.
QString BridgeStateCall();
// Installs the bridge in a document that lacks it, and answers true once the
// document has it.
QString BridgeInstallation();

// One answer of kBridgeRun.
struct BridgeRun {
    // False when the script threw.
    bool ran = false;
    // The text it wrote to the title.
    QString title;
    // The token of the document that answered.
    QString document;
    // How often what the script read has changed since the scan began.
    qint64 changes = 0;
};
// Nothing when `answer` is none of the run function's: the call found none.
std::optional<BridgeRun> ReadBridgeRun(const QVariant& answer);

// One answer of kBridgeState.
struct DocumentState {
    QString document;
    // Its parser has finished: all of it is there, though images, styles
    // and frames may still be loading.
    bool parsed = false;
    // A main-frame navigation has begun away from it.
    bool left = false;
};
// Nothing when `answer` is none of the state function's.
std::optional<DocumentState> ReadDocumentState(const QVariant& answer);
