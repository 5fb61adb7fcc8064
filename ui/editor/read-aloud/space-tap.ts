/** The longest press that still counts as a tap. */
export const SPACE_TAP_MS = 250;

export interface SpaceTapOptions {
  /** The reader is on. */
  isOn(): boolean;
  next(): void;
  /** The view's own test of where a tap may land; every target passes without one. */
  accepts?(target: EventTarget | null): boolean;
  /** Milliseconds; `performance.now` when not given. */
  now?(): number;
}

/** Input types that take no typing: Space on them is a click, and they are controls like any other. */
const NOT_TEXT_INPUTS = new Set(["button", "checkbox", "radio", "range", "color", "file", "image", "reset", "submit"]);
const CONTROL_TAGS = new Set(["button", "a", "input", "select", "textarea"]);
const CONTROL_ROLES = new Set([
  "button",
  "checkbox",
  "menuitem",
  "option",
  "tab",
  "dialog",
  "alertdialog",
  "menu",
  "menubar",
]);
/** A list box marked so lets Space through, its options too: the instruction rows are one. */
export const SPACE_TAP_ATTRIBUTE = "data-space-tap";

const editable = (element: Element) => {
  const value = element.getAttribute("contenteditable");
  return value !== null && value !== "false";
};

/** A field that takes typing (editable content is found with the controls around it). */
function isTextEntry(element: Element): boolean {
  const tag = element.localName;
  if (tag === "textarea" || tag === "select") return true;
  return tag === "input" && !NOT_TEXT_INPUTS.has((element.getAttribute("type") ?? "text").toLowerCase());
}

const spaceAllowed = (listbox: Element | null) => listbox?.getAttribute(SPACE_TAP_ATTRIBUTE) === "allow";

/** Whether the element, or one around it, is a control or keeps its keys to itself. */
function insideControl(element: Element): boolean {
  for (let node: Element | null = element; node; node = node.parentElement) {
    const role = node.getAttribute("role");
    if (role === "listbox") {
      if (!spaceAllowed(node)) return true;
      continue;
    }
    if (role === "option" && spaceAllowed(node.closest("[role='listbox']"))) continue;
    if (CONTROL_TAGS.has(node.localName) || (role !== null && CONTROL_ROLES.has(role))) return true;
    if (editable(node) || node.getAttribute("data-keys") === "local") return true;
  }
  return false;
}

const isElement = (value: EventTarget | null): value is Element =>
  value !== null && typeof (value as Element).getAttribute === "function" && "localName" in value;

const isSpace = (event: KeyboardEvent) => event.code === "Space" || event.key === " " || event.key === "Spacebar";

/**
 * Space-bar taps anywhere in the window call `next` while the reader is on:
 * a press of Space alone, released within 250 ms, never auto-repeated and
 * with no pointer press during it. Space is left to text entry, controls
 * and areas with their own keys. Listens in the capture phase so that a
 * taken Space reaches no command. Answers the function that removes it.
 */
export function installSpaceTap(target: Window, options: SpaceTapOptions): () => void {
  const now = options.now ?? (() => performance.now());
  let press: { start: number; held: boolean } | null = null;

  const accepted = (eventTarget: EventTarget | null): boolean => {
    const element = isElement(eventTarget) ? eventTarget : null;
    if (element && (isTextEntry(element) || insideControl(element))) return false;
    return options.accepts ? options.accepts(eventTarget) : true;
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (!isSpace(event) || event.ctrlKey || event.metaKey || event.altKey) return;
    if (!options.isOn() || !accepted(event.target)) return;
    event.preventDefault();
    if (event.repeat) {
      if (press) press.held = true;
      return;
    }
    press = { start: now(), held: false };
  };
  const onKeyUp = (event: KeyboardEvent) => {
    if (!isSpace(event) || !press) return;
    const { start, held } = press;
    press = null;
    if (!options.isOn() || !accepted(event.target)) return;
    event.preventDefault();
    if (!held && now() - start <= SPACE_TAP_MS) options.next();
  };
  const onPointerDown = () => {
    if (press) press.held = true;
  };
  const onBlur = () => {
    press = null;
  };

  target.addEventListener("keydown", onKeyDown, true);
  target.addEventListener("keyup", onKeyUp, true);
  target.addEventListener("pointerdown", onPointerDown, true);
  target.addEventListener("blur", onBlur);
  return () => {
    target.removeEventListener("keydown", onKeyDown, true);
    target.removeEventListener("keyup", onKeyUp, true);
    target.removeEventListener("pointerdown", onPointerDown, true);
    target.removeEventListener("blur", onBlur);
  };
}
