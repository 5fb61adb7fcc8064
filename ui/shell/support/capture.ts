// The window picture of a problem report. The page draws itself: a copy of
// its elements with their computed styles inside an SVG foreignObject, the
// modal layers left out. Where the web view will not let such a drawing be
// read back (WebKitGTK taints the canvas), the host's own picture of the
// view is taken instead, with the modal layers hidden for that moment.
// Never a capture of the screen.

/** A PNG of the window and its size in pixels. */
export interface WindowScreenshot {
  readonly bytes: Uint8Array;
  readonly width: number;
  readonly height: number;
}

export interface CaptureOptions {
  /** The host's picture of the web view, at most `maxWidth` wide, as PNG. */
  readonly snapshot?: (maxWidth: number) => Promise<Uint8Array>;
  readonly timeoutMs?: number;
}

/** The widths a picture is tried at, widest first. */
export const CAPTURE_TARGETS = [1600, 1200, 900, 640] as const;
const CAPTURE_MS = 10_000;
const FONT_BUDGET = 900_000;
/** What never appears in the picture: the modal layers and what draws nothing by itself. */
const MODAL_LAYERS = ".vq-dialog-scrim, .vq-scrim";
const LEFT_OUT = `${MODAL_LAYERS}, script, style, link, noscript, template, iframe, object, embed`;
const XHTML = "http://www.w3.org/1999/xhtml";

/**
 * The sizes a W × H window is tried at: each target narrowed to the window,
 * each width once. A window narrower than a target is still tried at the
 * narrower targets, so a 1,280 px window whose full-width PNG is too large
 * can still give a picture at 1,200, 900 or 640 px.
 */
export function captureSizes(width: number, height: number): { width: number; height: number }[] {
  const sizes: { width: number; height: number }[] = [];
  for (const target of CAPTURE_TARGETS) {
    const w = Math.min(width, target);
    if (sizes.some((size) => size.width === w)) continue;
    sizes.push({ width: w, height: Math.max(1, Math.round((height * w) / width)) });
  }
  return sizes;
}

/** Whether the canvas is one colour: every k-th pixel against the first; an unreadable canvas counts as blank. */
export function looksBlank(context: CanvasRenderingContext2D, width: number, height: number): boolean {
  let data: Uint8ClampedArray;
  try {
    data = context.getImageData(0, 0, width, height).data;
  } catch {
    return true;
  }
  const count = width * height;
  const k = Math.max(1, Math.floor(count / 4000));
  for (let i = k; i < count; i += k) {
    const at = i * 4;
    if (data[at] !== data[0] || data[at + 1] !== data[1] || data[at + 2] !== data[2]) return false;
  }
  return true;
}

type Draw = (context: CanvasRenderingContext2D, width: number, height: number) => void;

async function pngOf(canvas: HTMLCanvasElement): Promise<Uint8Array | null> {
  const blob = await new Promise<Blob | null>((resolve) => {
    try {
      canvas.toBlob(resolve, "image/png");
    } catch {
      resolve(null);
    }
  });
  return blob ? new Uint8Array(await blob.arrayBuffer()) : null;
}

/** Draws the picture at each size in turn and answers the first PNG within `maxBytes`. */
export async function encodeWithin(
  doc: Document,
  windowWidth: number,
  windowHeight: number,
  draw: Draw,
  maxBytes: number,
  encode: (canvas: HTMLCanvasElement) => Promise<Uint8Array | null> = pngOf,
): Promise<WindowScreenshot | null> {
  for (const { width, height } of captureSizes(windowWidth, windowHeight)) {
    const canvas = doc.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext("2d");
    if (!context) return null;
    draw(context, width, height);
    if (looksBlank(context, width, height)) {
      draw(context, width, height);
      if (looksBlank(context, width, height)) return null;
    }
    const bytes = await encode(canvas);
    if (!bytes) return null;
    if (bytes.length <= maxBytes) return { bytes, width, height };
  }
  return null;
}

const loadImage = (doc: Document, src: string): Promise<HTMLImageElement | null> =>
  new Promise((resolve) => {
    const image = doc.createElement("img");
    image.decoding = "sync";
    image.onload = () => resolve(image);
    image.onerror = () => resolve(null);
    image.src = src;
  });

const isTransparent = (color: string) =>
  color === "transparent" || /^rgba\(.*,\s*0(\.0+)?\)$/.test(color.replace(/\s+/g, " "));

interface Overlay {
  readonly source: HTMLImageElement | HTMLCanvasElement;
  readonly box: DOMRect;
  readonly clip: { left: number; top: number; right: number; bottom: number };
  readonly opacity: number;
  readonly fit: string;
}

/** The computed style of a fresh element of each kind, read in a hidden frame. */
class StyleDefaults {
  private readonly frame: HTMLIFrameElement;
  private readonly known = new Map<string, Map<string, string>>();

  constructor(doc: Document) {
    this.frame = doc.createElement("iframe");
    this.frame.setAttribute("aria-hidden", "true");
    this.frame.style.cssText = "position:fixed;left:-10000px;top:0;width:0;height:0;border:0;visibility:hidden";
    doc.body.appendChild(this.frame);
  }

  of(namespace: string | null, name: string): Map<string, string> {
    const key = `${namespace} ${name}`;
    let values = this.known.get(key);
    if (!values) {
      values = new Map();
      const inner = this.frame.contentDocument;
      if (inner?.body) {
        const fresh = inner.createElementNS(namespace, name);
        inner.body.appendChild(fresh);
        const style = inner.defaultView!.getComputedStyle(fresh);
        for (let i = 0; i < style.length; i++) values.set(style[i], style.getPropertyValue(style[i]));
        fresh.remove();
      }
      this.known.set(key, values);
    }
    return values;
  }

  remove(): void {
    this.frame.remove();
  }
}

/**
 * Properties whose value a child takes from its parent. Such a property
 * equal to the fresh element's value is still written when the parent's
 * differs, since the copy would otherwise inherit the parent's.
 */
const INHERITED = new Set([
  "color",
  "color-scheme",
  "caret-color",
  "accent-color",
  "cursor",
  "direction",
  "writing-mode",
  "visibility",
  "pointer-events",
  "font-family",
  "font-size",
  "font-style",
  "font-weight",
  "font-stretch",
  "font-kerning",
  "font-feature-settings",
  "font-variation-settings",
  "font-optical-sizing",
  "font-size-adjust",
  "font-variant-caps",
  "font-variant-ligatures",
  "font-variant-numeric",
  "font-variant-east-asian",
  "font-variant-alternates",
  "font-variant-position",
  "line-height",
  "letter-spacing",
  "word-spacing",
  "text-align",
  "text-align-last",
  "text-indent",
  "text-transform",
  "text-shadow",
  "text-rendering",
  "text-underline-position",
  "text-underline-offset",
  "text-decoration-skip-ink",
  "text-emphasis-color",
  "text-emphasis-style",
  "text-emphasis-position",
  "white-space-collapse",
  "text-wrap",
  "text-wrap-mode",
  "word-break",
  "overflow-wrap",
  "line-break",
  "hyphens",
  "tab-size",
  "quotes",
  "list-style-type",
  "list-style-position",
  "list-style-image",
  "border-collapse",
  "caption-side",
  "empty-cells",
  "orphans",
  "widows",
  "image-rendering",
  "paint-order",
  "fill",
  "fill-opacity",
  "fill-rule",
  "stroke",
  "stroke-width",
  "stroke-opacity",
  "stroke-dasharray",
  "stroke-dashoffset",
  "stroke-linecap",
  "stroke-linejoin",
  "stroke-miterlimit",
  "-webkit-text-fill-color",
  "-webkit-text-stroke-color",
  "-webkit-text-stroke-width",
  "-webkit-border-horizontal-spacing",
  "-webkit-border-vertical-spacing",
]);

/**
 * Read for every element whatever the page's rules say: the layout's sizes
 * (the copy is drawn at the same ones even where its text would wrap
 * otherwise), the display the parent's layout gives, and the outlines the
 * browser draws by state.
 */
const ALWAYS_READ = ["display", "width", "height", "outline-color", "outline-style", "outline-width", "outline-offset"];

/**
 * The properties worth reading from each element: those any rule of the
 * page's sheets or any inline style names, and those read always. Any other
 * property holds what the browser's own sheet gives the element's name,
 * attributes and place, which the copy keeps, so its copy would add nothing.
 * Reading every property of thousands of elements takes seconds. A sheet that
 * cannot be read, or a rule naming `all`, means every property is read.
 */
export function propertiesToRead(doc: Document, every: readonly string[]): readonly string[] {
  const named = new Set(ALWAYS_READ);
  const addDeclarations = (style: CSSStyleDeclaration) => {
    for (let i = 0; i < style.length; i++) named.add(style[i]);
  };
  const addRules = (rules: CSSRuleList) => {
    // Style and keyframe rules hold declarations; media, supports, layer,
    // keyframes and nested style rules hold further rules.
    for (const rule of Array.from(rules) as Partial<CSSStyleRule>[]) {
      if (rule.style) addDeclarations(rule.style);
      if (rule.cssRules) addRules(rule.cssRules);
    }
  };
  for (const sheet of [...Array.from(doc.styleSheets), ...(doc.adoptedStyleSheets ?? [])]) {
    try {
      addRules(sheet.cssRules);
    } catch {
      return every;
    }
  }
  for (const element of Array.from(doc.body.querySelectorAll<HTMLElement | SVGElement>("[style]"))) {
    if (element.style) addDeclarations(element.style);
  }
  addDeclarations(doc.body.style);
  addDeclarations(doc.documentElement.style);
  // Custom properties are left out: the other properties' computed values
  // have their var() replaced already, so the copy never refers to one.
  const all = named.has("all");
  return every.filter((name) => !name.startsWith("--") && (all || named.has(name)));
}

const dropped = (name: string) =>
  name === "class" ||
  name === "style" ||
  name.startsWith("data-") ||
  name.startsWith("aria-") ||
  name.startsWith("on") ||
  name === "tabindex" ||
  name === "autofocus";

/**
 * The inline style of an element's copy: each of `names` whose value differs
 * from a fresh element's (`base`), and an inherited one that equals it while
 * the parent's differs, as the copy would take the parent's. A value with an
 * outside "url(" becomes "none", so drawing the copy fetches nothing.
 */
export function styleText(
  names: readonly string[],
  values: readonly string[],
  base: ReadonlyMap<string, string>,
  parent: readonly string[],
): string {
  let text = "";
  for (let i = 0; i < names.length; i++) {
    const name = names[i];
    let value = values[i];
    if (value === base.get(name) && (value === parent[i] || !INHERITED.has(name))) continue;
    if (value.includes("url(") && !/url\(\s*["']?data:/.test(value)) value = "none";
    text += `${name}:${value};`;
  }
  return text;
}

/** The copy of the page's body: computed styles inline, pictures noted for drawing over it. */
function copyBody(doc: Document, width: number, height: number) {
  const view = doc.defaultView!;
  const defaults = new StyleDefaults(doc);
  const overlays: Overlay[] = [];
  const families = new Set<string>();
  const windowBox = { left: 0, top: 0, right: width, bottom: height };

  const clipOf = (element: Element) => {
    const clip = { ...windowBox };
    for (let up = element.parentElement; up; up = up.parentElement) {
      const style = view.getComputedStyle(up);
      if (style.overflowX === "visible" && style.overflowY === "visible") continue;
      const r = up.getBoundingClientRect();
      const border = (side: string) => parseFloat(style.getPropertyValue(`border-${side}-width`)) || 0;
      clip.left = Math.max(clip.left, r.left + border("left"));
      clip.top = Math.max(clip.top, r.top + border("top"));
      clip.right = Math.min(clip.right, r.right - border("right"));
      clip.bottom = Math.min(clip.bottom, r.bottom - border("bottom"));
    }
    return clip;
  };
  const opacityOf = (element: Element) => {
    let opacity = 1;
    for (let at: Element | null = element; at; at = at.parentElement) {
      opacity *= parseFloat(view.getComputedStyle(at).opacity) || 0;
    }
    return opacity;
  };
  const noteOverlay = (element: HTMLImageElement | HTMLCanvasElement, style: CSSStyleDeclaration) => {
    if (style.visibility === "hidden") return;
    const r = element.getBoundingClientRect();
    const edge = (name: string) => parseFloat(style.getPropertyValue(name)) || 0;
    const left = edge("border-left-width") + edge("padding-left");
    const top = edge("border-top-width") + edge("padding-top");
    const box = new DOMRect(
      r.left + left,
      r.top + top,
      r.width - left - edge("border-right-width") - edge("padding-right"),
      r.height - top - edge("border-bottom-width") - edge("padding-bottom"),
    );
    // A picture never paints outside its own box: "cover" crops to it.
    const around = clipOf(element);
    const clip = {
      left: Math.max(around.left, box.left),
      top: Math.max(around.top, box.top),
      right: Math.min(around.right, box.right),
      bottom: Math.min(around.bottom, box.bottom),
    };
    const opacity = opacityOf(element);
    if (opacity <= 0 || box.width <= 0 || box.height <= 0 || clip.right <= clip.left || clip.bottom <= clip.top) return;
    overlays.push({ source: element, box, clip, opacity, fit: style.objectFit });
  };

  const body = doc.body;
  const names = propertiesToRead(doc, Array.from(view.getComputedStyle(body)));
  const fresh = defaults.of(XHTML, "div");
  const outside = names.map((name) => fresh.get(name) ?? "");

  /** The element's values of `names` and its inline style. */
  const inlineStyle = (base: ReadonlyMap<string, string>, style: CSSStyleDeclaration, parent: readonly string[]) => {
    const values = names.map((name) => style.getPropertyValue(name));
    return { values, text: styleText(names, values, base, parent) };
  };

  const copy = (node: Node, into: Element, parent: readonly string[]) => {
    if (node.nodeType === Node.TEXT_NODE) {
      into.appendChild(doc.createTextNode(node.textContent ?? ""));
      return;
    }
    if (!(node instanceof view.Element) || node.matches(LEFT_OUT)) return;
    const style = view.getComputedStyle(node);
    if (style.display === "none") return;
    for (const family of style.fontFamily.split(",")) families.add(family.trim().replace(/^["']|["']$/g, ""));
    const picture = node.namespaceURI === XHTML && (node.localName === "canvas" || node.localName === "img");
    // The body becomes a div, its own layout (a grid, a margin) kept.
    const made =
      picture || node === body
        ? doc.createElementNS(XHTML, "div")
        : doc.createElementNS(node.namespaceURI, node.localName);
    if (!picture) {
      for (const attribute of Array.from(node.attributes)) {
        if (!dropped(attribute.name.toLowerCase())) made.setAttribute(attribute.name, attribute.value);
      }
    }
    const { values, text } = inlineStyle(
      made.namespaceURI === XHTML && made.localName === "div" ? fresh : defaults.of(node.namespaceURI, node.localName),
      style,
      parent,
    );
    made.setAttribute("style", text);
    into.appendChild(made);
    if (picture) {
      noteOverlay(node as HTMLImageElement | HTMLCanvasElement, style);
      return;
    }
    if (node instanceof view.HTMLInputElement) made.setAttribute("value", node.value);
    if (node instanceof view.HTMLTextAreaElement) {
      made.textContent = node.value;
      return;
    }
    for (const child of Array.from(node.childNodes)) copy(child, made, values);
  };

  const root = doc.createElementNS(XHTML, "div");
  const bodyStyle = view.getComputedStyle(body);
  const rootColor = view.getComputedStyle(doc.documentElement).backgroundColor;
  const background = !isTransparent(bodyStyle.backgroundColor)
    ? bodyStyle.backgroundColor
    : !isTransparent(rootColor)
      ? rootColor
      : "#ffffff";
  root.setAttribute(
    "style",
    `width:${width}px;height:${height}px;overflow:hidden;position:relative;background-color:${background};` +
      `color:${bodyStyle.color};font:${bodyStyle.font};`,
  );
  try {
    copy(body, root, outside);
  } finally {
    defaults.remove();
  }
  return { root, overlays, families };
}

const FONT_TYPES: Record<string, string> = { woff: "font/woff", woff2: "font/woff2", truetype: "font/ttf" };

/** The @font-face rules of the families in use, with their files embedded, within the budget. */
async function embeddedFonts(doc: Document, families: ReadonlySet<string>): Promise<string> {
  let total = 0;
  let css = "";
  for (const sheet of Array.from(doc.styleSheets)) {
    let rules: CSSRuleList;
    try {
      rules = sheet.cssRules;
    } catch {
      continue;
    }
    for (const rule of Array.from(rules)) {
      if (!(rule instanceof CSSFontFaceRule)) continue;
      const style = rule.style;
      const family = style
        .getPropertyValue("font-family")
        .trim()
        .replace(/^["']|["']$/g, "");
      if (!families.has(family)) continue;
      const range = style.getPropertyValue("unicode-range").trim();
      if (range && !/^u\+0*-0*ff$/i.test(range.replace(/\s+/g, ""))) continue;
      const sources = [
        ...style
          .getPropertyValue("src")
          .matchAll(/url\(\s*["']?([^"')]+)["']?\s*\)(?:\s*format\(\s*["']?([\w-]+)["']?\s*\))?/g),
      ];
      const chosen = sources.find((source) => source[2] === "woff2") ?? sources[0];
      if (!chosen) continue;
      try {
        const answer = await fetch(new URL(chosen[1], sheet.href ?? doc.baseURI));
        if (!answer.ok) continue;
        const bytes = new Uint8Array(await answer.arrayBuffer());
        if (total + bytes.length > FONT_BUDGET) continue;
        total += bytes.length;
        const format =
          chosen[2] ?? (/\.woff2$/i.test(chosen[1]) ? "woff2" : /\.woff$/i.test(chosen[1]) ? "woff" : "truetype");
        let binary = "";
        for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        css +=
          `@font-face{font-family:"${family}";src:url(data:${FONT_TYPES[format] ?? "font/woff"};base64,${btoa(binary)});` +
          `font-weight:${style.getPropertyValue("font-weight") || "normal"};` +
          `font-style:${style.getPropertyValue("font-style") || "normal"};}`;
      } catch {
        // a font that cannot be fetched is left to the fallback
      }
    }
  }
  return css;
}

function drawOverlay(context: CanvasRenderingContext2D, overlay: Overlay, scale: number): void {
  const { source, box, clip, opacity, fit } = overlay;
  const natural =
    source instanceof HTMLImageElement
      ? { width: source.naturalWidth, height: source.naturalHeight, ready: source.complete }
      : { width: source.width, height: source.height, ready: true };
  if (!natural.ready || !natural.width || !natural.height) return;
  let { x, y, width, height } = box;
  if (fit === "contain" || fit === "scale-down" || fit === "cover") {
    const ratio =
      fit === "cover"
        ? Math.max(width / natural.width, height / natural.height)
        : Math.min(width / natural.width, height / natural.height);
    const w = natural.width * ratio;
    const h = natural.height * ratio;
    x += (width - w) / 2;
    y += (height - h) / 2;
    width = w;
    height = h;
  }
  context.save();
  try {
    context.beginPath();
    context.rect(
      clip.left * scale,
      clip.top * scale,
      (clip.right - clip.left) * scale,
      (clip.bottom - clip.top) * scale,
    );
    context.clip();
    context.globalAlpha = opacity;
    context.drawImage(source, x * scale, y * scale, width * scale, height * scale);
  } catch {
    // an overlay that cannot be drawn is left out
  } finally {
    context.restore();
  }
}

/** The page drawn by itself through an SVG foreignObject; null when that picture cannot be read. */
async function drawnByPage(doc: Document, width: number, height: number, maxBytes: number) {
  const { root, overlays, families } = copyBody(doc, width, height);
  const fonts = await embeddedFonts(doc, families);
  const serializer = new XMLSerializer();
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">` +
    `<foreignObject x="0" y="0" width="${width}" height="${height}">` +
    `<style xmlns="${XHTML}">${fonts}</style>${serializer.serializeToString(root)}</foreignObject></svg>`;
  const image = await loadImage(doc, `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`);
  if (!image) return null;
  await image.decode().catch(() => undefined);
  return encodeWithin(
    doc,
    width,
    height,
    (context, w, h) => {
      context.drawImage(image, 0, 0, w, h);
      for (const overlay of overlays) drawOverlay(context, overlay, w / width);
    },
    maxBytes,
  );
}

const nextFrame = (view: Window) => new Promise<void>((resolve) => view.requestAnimationFrame(() => resolve()));

/** The host's picture of the view, taken while the modal layers are hidden. */
async function drawnByHost(
  doc: Document,
  width: number,
  height: number,
  maxBytes: number,
  snapshot: (maxWidth: number) => Promise<Uint8Array>,
) {
  const hide = doc.createElement("style");
  hide.textContent = `${MODAL_LAYERS}{visibility:hidden !important}`;
  doc.head.appendChild(hide);
  let png: Uint8Array;
  try {
    await nextFrame(doc.defaultView!);
    await nextFrame(doc.defaultView!);
    png = await snapshot(CAPTURE_TARGETS[0]);
  } finally {
    hide.remove();
  }
  const url = URL.createObjectURL(new Blob([png as BlobPart], { type: "image/png" }));
  try {
    const image = await loadImage(doc, url);
    if (!image) return null;
    return encodeWithin(doc, width, height, (context, w, h) => context.drawImage(image, 0, 0, w, h), maxBytes);
  } finally {
    URL.revokeObjectURL(url);
  }
}

/**
 * A picture of the window without its dialogs, as PNG within `maxBytes`, or
 * null. Never throws; a capture running longer than 10 s gives null.
 */
export async function captureWindowScreenshot(
  doc: Document = document,
  maxBytes = 1_000_000,
  options: CaptureOptions = {},
): Promise<WindowScreenshot | null> {
  const view = doc.defaultView;
  if (!view || !doc.body) return null;
  const width = Math.max(1, Math.round(view.innerWidth));
  const height = Math.max(1, Math.round(view.innerHeight));
  const capture = async () => {
    const drawn = await drawnByPage(doc, width, height, maxBytes).catch(() => null);
    if (drawn || !options.snapshot) return drawn;
    return drawnByHost(doc, width, height, maxBytes, options.snapshot).catch(() => null);
  };
  let timer: ReturnType<typeof setTimeout> | undefined;
  const late = new Promise<null>(
    (resolve) => (timer = setTimeout(() => resolve(null), options.timeoutMs ?? CAPTURE_MS)),
  );
  try {
    return await Promise.race([capture(), late]);
  } finally {
    clearTimeout(timer);
  }
}
