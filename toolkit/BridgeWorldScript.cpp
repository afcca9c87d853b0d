#include "toolkit/BridgeWorldScript.h"

#include <QVariantList>

namespace {
// Runs in the viewer's own script world, at the creation of every document,
// before the page's scripts (or later, where the viewer finds it missing; no
// document gets it twice). Seen by that world alone:
//
// The document's token, made once, at random: every answer carries it, so
// that a scan can tell the answers of one document from those of the next.
// A document that went never comes back, and its successor, even at the
// same address, has a token of its own.
//
// The title writer. Assigning document.title converts the value once, as the
// engine's setter converts it, and keeps that text for the run before it
// writes: the page's mutation listeners run inside the write and may change
// the title, never what the run gives back. Nor can a page without a head, or
// an XML page, where the title has nowhere to go. In an HTML document whose
// title element holds one text node, the writer changes that node in place:
// the getter reads the same text, but the page's element collections stay
// cached, where replacing the node would make the engine walk the document
// again for the next document.forms[i], on every read of a scan. Everywhere
// else (an SVG document reads its root's own title) and for the empty text
// (which leaves no text node behind) the engine's setter writes.
//
// The views. A form's named fields hide its own properties in every world: a
// field named "name" answers form.name. While a run goes on, document.forms
// is a view of the page's collection whose items are views of its forms: in
// each, every property that the prototypes define comes from their own
// getters, and only other names reach the fields. Views are plain objects
// made once per collection and form and then kept: a proxy would cost each
// fresh script several times what its read does. The scans' expressions
// stay as they are; only what they walk through differs. (The page's named
// elements, a form named "forms" say, are no properties of the document in
// this world.)
//
// Custom form controls. A form-associated custom element is an element of
// the page's own class, which this world never sees: here it is a plain
// HTMLElement, without name, type, value or the logical properties. For such
// an element alone these read what its attributes say, as the form submits
// it under its name attribute: name and value from theirs ("" without);
// type from its type attribute, or else its tag name, which such a control's
// class gives as its type by custom; checked, defaultChecked, disabled and
// readOnly from the presence of checked, disabled and readonly; defaultValue
// from value. Built-in elements have these on prototypes of their own, which
// come first, and read as the engine reads them; where they lack one (a
// fieldset's value), they still read undefined.
//
// The run function (kBridgeRun), which evaluates a script as a whole in the
// global scope and answers [true, the text the script last wrote to the title
// (the title itself when it wrote none), the token], or [false, the token]
// when it threw. And the state function (kBridgeState), which answers [the
// token, whether the parser has finished the document, whether a navigation
// has begun away from it]: the viewer sets kBridgeLeft on the document on
// show whenever a main-frame navigation begins.
const char kBridgeWorldScript[] = R"JS((function () {
  'use strict';
  if (typeof window.%1 === 'function')
    return;
  var random = new Uint32Array(2);
  crypto.getRandomValues(random);
  var token = random[0].toString(36) + '.' + random[1].toString(36);
  var own = Object.getOwnPropertyDescriptor;
  var nativeTitle = own(Document.prototype, 'title');
  var htmlNamespace = 'http://www.w3.org/1999/xhtml';
  var running = false;
  var written = null;

  // Every property of `prototype` and its own prototypes, for a view whose
  // prototype is the object seen: read through the prototypes' own getters
  // (methods bound to the object), written through their setters.
  function listed(prototype) {
    var properties = Object.create(null);
    for (var p = prototype; p; p = Object.getPrototypeOf(p)) {
      Object.getOwnPropertyNames(p).forEach(function (name) {
        if (name === '__proto__' || properties[name])
          return;
        var d = own(p, name);
        properties[name] = {
          configurable: true,
          get: d.get ? function () { return d.get.call(Object.getPrototypeOf(this)); } : function () {
            var value = d.value;
            return typeof value === 'function' ? value.bind(Object.getPrototypeOf(this)) : value;
          },
          set: d.set && function (value) { d.set.call(Object.getPrototypeOf(this), value); }
        };
      });
    }
    return properties;
  }
  var formProperties = listed(HTMLFormElement.prototype);
  var formViews = new WeakMap();
  function formView(form) {
    var view = formViews.get(form);
    if (!view) {
      view = Object.defineProperties(Object.create(form), formProperties);
      formViews.set(form, view);
    }
    return view;
  }
  // The page's form collection, whose items are views too.
  var formsView = null;
  var indexed = 0;
  function viewOfForms(forms) {
    if (!formsView)
      formsView = Object.defineProperties(Object.create(forms), listed(HTMLCollection.prototype));
    for (; indexed < forms.length; ++indexed)
      Object.defineProperty(formsView, indexed, { get: itemView(forms, indexed) });
    return formsView;
  }
  function itemView(forms, index) {
    return function () {
      var form = forms[index];
      return form ? formView(form) : form;
    };
  }
  var allForms = own(Document.prototype, 'forms').get;
  Object.defineProperty(document, 'forms', {
    configurable: true,
    get: function () {
      var forms = allForms.call(this);
      return running ? viewOfForms(forms) : forms;
    }
  });

  // Custom form controls read their attributes; only after formProperties,
  // which must not take these for the form's own.
  var plain = HTMLElement.prototype;
  function fromAttributes(read) {
    return {
      configurable: true,
      get: function () { return Object.getPrototypeOf(this) === plain ? read(this) : undefined; }
    };
  }
  function attribute(name) {
    return fromAttributes(function (element) {
      var value = element.getAttribute(name);
      return value === null ? '' : value;
    });
  }
  function present(name) {
    return fromAttributes(function (element) { return element.hasAttribute(name); });
  }
  Object.defineProperties(plain, {
    name: attribute('name'),
    type: fromAttributes(function (element) {
      return element.hasAttribute('type') ? element.getAttribute('type') : element.localName;
    }),
    value: attribute('value'),
    defaultValue: attribute('value'),
    checked: present('checked'),
    defaultChecked: present('checked'),
    disabled: present('disabled'),
    readOnly: present('readonly')
  });

  Object.defineProperty(document, 'title', {
    configurable: true,
    get: nativeTitle.get,
    set: function (value) {
      if (typeof value === 'symbol')
        throw new TypeError('A symbol cannot be a title');
      var text = String(value);
      written = text;
      var title = this.querySelector('title');
      var node = title instanceof HTMLTitleElement && this.documentElement.namespaceURI === htmlNamespace
        ? title.firstChild : null;
      if (text !== '' && node && node.nodeType === Node.TEXT_NODE && !node.nextSibling)
        node.data = text;
      else
        nativeTitle.set.call(this, text);
    }
  });

  Object.defineProperty(window, '%1', {
    value: function (source) {
      running = true;
      written = null;
      try {
        (0, eval)(source);
        return [true, written !== null ? written : nativeTitle.get.call(document), token];
      } catch (e) {
        return [false, token];
      } finally {
        running = false;
      }
    }
  });

  Object.defineProperty(window, '%2', {
    value: function () {
      return [token, document.readyState !== 'loading', window.%3 === true];
    }
  });
})())JS";
} // namespace

QString BridgeWorldScript()
{
    return QString::fromUtf8(kBridgeWorldScript)
        .arg(QLatin1String(kBridgeRun), QLatin1String(kBridgeState), QLatin1String(kBridgeLeft));
}

QString JavaScriptStringLiteral(const QString& text)
{
    // Every UTF-16 unit outside printable ASCII is escaped, line terminators
    // and lone surrogates included.
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            out += u'\\';
            out += c;
        } else if (u >= 0x20 && u < 0x7f) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        }
    }
    out += u'"';
    return out;
}

QString BridgeRunCall(const QString& script)
{
    return QLatin1String(kBridgeRun) + u'(' + JavaScriptStringLiteral(script) + u')';
}

QString BridgeStateCall()
{
    return QLatin1String(kBridgeState) + QLatin1String("()");
}

QString BridgeInstallation()
{
    return QStringLiteral("typeof %1 === 'function' || (%2, true)").arg(QLatin1String(kBridgeRun), BridgeWorldScript());
}

std::optional<BridgeRun> ReadBridgeRun(const QVariant& answer)
{
    if (answer.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = answer.toList();
    if (list.value(0).typeId() != QMetaType::Bool)
        return std::nullopt;
    BridgeRun run;
    run.ran = list[0].toBool();
    if (run.ran) {
        if (list.size() != 3 || list[1].typeId() != QMetaType::QString)
            return std::nullopt;
        run.title = list[1].toString();
    } else if (list.size() != 2) {
        return std::nullopt;
    }
    run.document = list.last().toString();
    return run;
}

std::optional<DocumentState> ReadDocumentState(const QVariant& answer)
{
    if (answer.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = answer.toList();
    if (list.size() != 3 || list[0].typeId() != QMetaType::QString)
        return std::nullopt;
    return DocumentState{list[0].toString(), list[1].toBool(), list[2].toBool()};
}
