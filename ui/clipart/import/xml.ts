// A small strict XML reader for the graphics users bring in. It knows no
// document types and no entities beyond the five predefined ones and
// character references, resolves namespaces, and refuses anything else
// that is not well-formed. It needs no DOM, so it runs in a worker.
import { GraphicImportError, MAX_SVG_DEPTH, MAX_SVG_ELEMENTS } from "./errors";

export const XML_NAMESPACE = "http://www.w3.org/XML/1998/namespace";
const XMLNS_NAMESPACE = "http://www.w3.org/2000/xmlns/";

export interface XmlAttribute {
  /** The attribute's namespace; null for the plain attributes. */
  readonly ns: string | null;
  readonly local: string;
  readonly value: string;
}

export interface XmlElement {
  readonly ns: string | null;
  readonly local: string;
  readonly attributes: readonly XmlAttribute[];
  readonly children: (XmlElement | string)[];
}

const NAME = /[A-Za-z_:\u00C0-\uFFFF][-A-Za-z0-9_:.\u00B7\u00C0-\uFFFF]*/y;
const SPACE = /[ \t\r\n]*/y;
const LINE_BREAKS = /[\t\n\r]/;
/** Characters XML does not allow anywhere, lone surrogates among them. */
const FORBIDDEN =
  /[\x00-\x08\x0B\x0C\x0E-\x1F\uFFFE\uFFFF]|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;
const PREDEFINED: Readonly<Record<string, string>> = { lt: "<", gt: ">", amp: "&", quot: '"', apos: "'" };

const unreadable = (): GraphicImportError => new GraphicImportError("unreadable");

function decodeReference(name: string): string {
  const predefined = PREDEFINED[name];
  if (predefined !== undefined) return predefined;
  const code = /^#x[0-9A-Fa-f]{1,6}$/.test(name)
    ? parseInt(name.slice(2), 16)
    : /^#[0-9]{1,7}$/.test(name)
      ? parseInt(name.slice(1), 10)
      : NaN;
  if (!(code >= 0x20 || code === 0x9 || code === 0xa || code === 0xd)) throw unreadable();
  if ((code >= 0xd800 && code <= 0xdfff) || code === 0xfffe || code === 0xffff || code > 0x10ffff) throw unreadable();
  return String.fromCodePoint(code);
}

/** Character data with its references replaced; a bare ampersand or an unknown entity is refused. */
function decodeText(raw: string): string {
  if (!raw.includes("&")) return raw;
  return raw.replace(/&([^;&]*);?/g, (whole, name: string) => {
    if (!whole.endsWith(";")) throw unreadable();
    return decodeReference(name);
  });
}

/** A qualified name in its namespace scope, with the value it carries; an unbound prefix is refused. */
function resolveName(
  scope: ReadonlyMap<string, string>,
  qname: string,
  isElement: boolean,
  value: string,
): XmlAttribute {
  const colon = qname.indexOf(":");
  if (colon < 0) return { ns: isElement ? scope.get("") || null : null, local: qname, value };
  const local = qname.slice(colon + 1);
  const ns = scope.get(qname.slice(0, colon));
  if (!ns || local === "" || local.includes(":")) throw unreadable();
  return { ns, local, value };
}

interface OpenElement {
  readonly name: string;
  readonly element: XmlElement;
  readonly scope: ReadonlyMap<string, string>;
}

/**
 * The document's root element. Comments and processing instructions are
 * passed over (a style sheet instruction is never honoured); CDATA becomes
 * text. More than `MAX_SVG_ELEMENTS` elements or nesting deeper than
 * `MAX_SVG_DEPTH` is "tooBig"; anything malformed is "unreadable".
 */
export function parseXml(text: string): XmlElement {
  if (FORBIDDEN.test(text)) throw unreadable();
  let at = 0;
  let root: XmlElement | undefined;
  let count = 0;
  const open: OpenElement[] = [];
  const rootScope = new Map([["xml", XML_NAMESPACE]]);

  const skipSpace = () => {
    SPACE.lastIndex = at;
    SPACE.test(text);
    at = SPACE.lastIndex;
  };
  const name = (): string => {
    NAME.lastIndex = at;
    if (!NAME.test(text)) throw unreadable();
    const start = at;
    at = NAME.lastIndex;
    return text.slice(start, at);
  };
  const until = (end: string): string => {
    const stop = text.indexOf(end, at);
    if (stop < 0) throw unreadable();
    const body = text.slice(at, stop);
    at = stop + end.length;
    return body;
  };
  const addText = (value: string) => {
    const parent = open[open.length - 1];
    if (parent) parent.element.children.push(value);
    else if (value.trim() !== "") throw unreadable();
  };

  while (at < text.length) {
    if (text[at] !== "<") {
      const stop = text.indexOf("<", at);
      const raw = text.slice(at, stop < 0 ? text.length : stop);
      if (raw.includes("]]>")) throw unreadable();
      addText(decodeText(raw));
      at = stop < 0 ? text.length : stop;
      continue;
    }
    if (text.startsWith("<!--", at)) {
      at += 4;
      until("-->");
    } else if (text.startsWith("<![CDATA[", at)) {
      at += 9;
      if (open.length === 0) throw unreadable();
      addText(until("]]>"));
    } else if (text.startsWith("<?", at)) {
      at += 2;
      name();
      until("?>");
    } else if (text.startsWith("</", at)) {
      at += 2;
      const closing = name();
      skipSpace();
      if (text[at] !== ">") throw unreadable();
      at++;
      const top = open.pop();
      if (!top || top.name !== closing) throw unreadable();
    } else if (text[at + 1] === "!") {
      throw unreadable();
    } else {
      at++;
      const qualified = name();
      const raw: [string, string][] = [];
      for (;;) {
        const before = at;
        skipSpace();
        if (text[at] === ">" || text.startsWith("/>", at)) break;
        if (at === before) throw unreadable();
        const attribute = name();
        skipSpace();
        if (text[at] !== "=") throw unreadable();
        at++;
        skipSpace();
        const quote = text[at];
        if (quote !== '"' && quote !== "'") throw unreadable();
        at++;
        const value = until(quote);
        if (value.includes("<")) throw unreadable();
        if (raw.some(([n]) => n === attribute)) throw unreadable();
        const decoded = decodeText(value);
        raw.push([attribute, LINE_BREAKS.test(decoded) ? decoded.replace(/[\t\n\r]/g, " ") : decoded]);
      }
      const empty = text[at] === "/";
      at += empty ? 2 : 1;
      if (root && open.length === 0) throw unreadable();
      if (++count > MAX_SVG_ELEMENTS || open.length + 1 > MAX_SVG_DEPTH) throw new GraphicImportError("tooBig");

      const parentScope = open[open.length - 1]?.scope ?? rootScope;
      let scope = parentScope;
      for (const [n, v] of raw) {
        if (n !== "xmlns" && !n.startsWith("xmlns:")) continue;
        const prefix = n === "xmlns" ? "" : n.slice(6);
        if (prefix === "xml" || prefix === "xmlns" || (prefix !== "" && v === "")) throw unreadable();
        if (v === XML_NAMESPACE || v === XMLNS_NAMESPACE) throw unreadable();
        if (scope === parentScope) scope = new Map(parentScope);
        (scope as Map<string, string>).set(prefix, v);
      }
      const attributes: XmlAttribute[] = [];
      for (const [n, v] of raw) {
        if (n === "xmlns" || n.startsWith("xmlns:")) continue;
        const attribute = resolveName(scope, n, false, v);
        if (attributes.some((a) => a.ns === attribute.ns && a.local === attribute.local)) throw unreadable();
        attributes.push(attribute);
      }
      const { ns, local } = resolveName(scope, qualified, true, "");
      const element: XmlElement = { ns, local, attributes, children: [] };
      const parent = open[open.length - 1];
      if (parent) parent.element.children.push(element);
      else root = element;
      if (!empty) open.push({ name: qualified, element, scope });
    }
  }
  if (!root || open.length > 0) throw unreadable();
  return root;
}
