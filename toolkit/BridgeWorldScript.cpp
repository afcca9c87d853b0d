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
// The watch over what the scans read. A mutation observer of this world sees
// the page's changes without the page seeing it; it starts with the first
// scan of the document, so that a page never scanned pays nothing and the
// parser's insertions before it count for nothing. It counts, for each of
// the forms (with their fields and options), the links and the images, the
// changes that move what a scan's expressions reach: such an element added,
// removed or moved; a form or field (a listed element, or a custom element
// in a form) given another name, type, id or form attribute; an a or area
// element that gains or loses its href. Nothing else counts: classes, styles,
// aria states, values, texts, the title, other elements. A run notes which
// of the three its script read (through document.forms, links and images).
// Once no run has come for a minute, far longer than any scan waits between
// two, no scan reads the page: the watch stops, and counts its stopping as a
// change for any run that would still read.
//
// The run function (kBridgeRun), which evaluates a script as a whole in the
// global scope and answers [true, the text the script last wrote to the title
// (the title itself when it wrote none), the token, the changes], or [false,
// the token, the changes] when it threw. The changes are those counted in
// what this run read, from the run that began the scan (its second argument
// true) up to this one; 0 in a document never scanned. And the state
// function (kBridgeState), which answers [the token, whether the parser has
// finished the document, whether a navigation has begun away from it]: the
// viewer sets kBridgeLeft on the document on show whenever a main-frame
// navigation begins.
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
  // What a run read, one bit for each list a scan reads.
  var FORMS = 1, LINKS = 2, IMAGES = 4;
  var listsRead = 0;
  var allForms = own(Document.prototype, 'forms').get;
  Object.defineProperty(document, 'forms', {
    configurable: true,
    get: function () {
      var forms = allForms.call(this);
      if (!running)
        return forms;
      listsRead |= FORMS;
      return viewOfForms(forms);
    }
  });
  [['links', LINKS], ['images', IMAGES]].forEach(function (list) {
    var all = own(Document.prototype, list[0]).get;
    Object.defineProperty(document, list[0], {
      configurable: true,
      get: function () {
        if (running)
          listsRead |= list[1];
        return all.call(this);
      }
    });
  });

  // The watch: changes counted per list since the scan began.
  var FIELDS = 'form,button,fieldset,input,object,output,select,textarea,option';
  var LINK = 'a[href],area[href]';
  var changes = {};
  changes[FORMS] = changes[LINKS] = changes[IMAGES] = 0;
  var watch = null;
  var IDLE_MS = 60000;
  var lastRun = 0;
  function custom(element) {
    return element.localName.indexOf('-') > 0;
  }
  function customWithin(node) {
    if (custom(node))
      return true;
    var all = node.getElementsByTagName('*');
    for (var i = 0; i < all.length; ++i) {
      if (custom(all[i]))
        return true;
    }
    return false;
  }
  // Which lists a node added to or removed from `parent` moves.
  function movedBy(node, parent) {
    if (node.nodeType !== Node.ELEMENT_NODE)
      return 0;
    var lists = 0;
    if (node.matches(FIELDS) || node.querySelector(FIELDS))
      lists |= FORMS;
    else if ((node.hasAttribute('form') || (parent.closest && parent.closest('form'))) && customWithin(node))
      lists |= FORMS;
    if (node.matches(LINK) || node.querySelector(LINK))
      lists |= LINKS;
    if (node.localName === 'img' || node.querySelector('img'))
      lists |= IMAGES;
    return lists;
  }
  // Which lists a change of the attribute (name, type, id, form or href) moves.
  function renamedIn(record) {
    var element = record.target;
    if (record.attributeName === 'href')
      return element.matches('a,area') && (record.oldValue !== null) !== element.hasAttribute('href') ? LINKS : 0;
    if (element.localName === 'option')
      return 0;
    if (element.matches(FIELDS) || (custom(element) && (element.hasAttribute('form') || element.closest('form'))))
      return FORMS;
    return 0;
  }
  function count(records) {
    if (performance.now() - lastRun > IDLE_MS) {
      watch.disconnect();
      watch = null;
      changes[FORMS] = changes[LINKS] = changes[IMAGES] = 1;
      return;
    }
    for (var i = 0; i < records.length; ++i) {
      var record = records[i];
      var lists = 0;
      if (record.type === 'childList') {
        for (var a = 0; a < record.addedNodes.length; ++a)
          lists |= movedBy(record.addedNodes[a], record.target);
        for (var r = 0; r < record.removedNodes.length; ++r)
          lists |= movedBy(record.removedNodes[r], record.target);
      } else {
        lists = renamedIn(record);
      }
      for (var list = FORMS; list <= IMAGES; list <<= 1) {
        if (lists & list)
          ++changes[list];
      }
    }
  }
  // A scan begins: what changed before it is none of its business.
  function beginWatch() {
    if (watch) {
      watch.takeRecords();
    } else {
      watch = new MutationObserver(count);
      watch.observe(document, {
        childList: true, subtree: true, attributes: true, attributeOldValue: true,
        attributeFilter: ['name', 'type', 'id', 'form', 'href']
      });
    }
    changes[FORMS] = changes[LINKS] = changes[IMAGES] = 0;
  }
  // The changes in what the run read, up to its start. Each run is a task of
  // its own, and the watch has counted every change made before it, in the
  // microtasks that end the task that made it. A change that the run itself
  // set off (a page's listener on the title) came after its value, and the
  // next run reports it.
  function changesRead() {
    var total = 0;
    for (var list = FORMS; list <= IMAGES; list <<= 1) {
      if (listsRead & list)
        total += changes[list];
    }
    return total;
  }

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
    value: function (source, beginsScan) {
      if (beginsScan)
        beginWatch();
      lastRun = performance.now();
      running = true;
      written = null;
      listsRead = 0;
      try {
        (0, eval)(source);
        return [true, written !== null ? written : nativeTitle.get.call(document), token, changesRead()];
      } catch (e) {
        return [false, token, changesRead()];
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

QString BridgeRunCall(const QString& script, bool beginsScan)
{
    return QLatin1String(kBridgeRun) + u'(' + JavaScriptStringLiteral(script)
        + (beginsScan ? QLatin1String(", true)") : QLatin1String(")"));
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
        if (list.size() != 4 || list[1].typeId() != QMetaType::QString)
            return std::nullopt;
        run.title = list[1].toString();
    } else if (list.size() != 3) {
        return std::nullopt;
    }
    run.document = list[list.size() - 2].toString();
    run.changes = list.last().toLongLong();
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
