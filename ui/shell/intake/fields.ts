// Text fields keep their own drag, drop and paste behaviour.

/** Input types that hold no text: a paste on them is not a paste into a field. */
const NON_TEXT_INPUTS = new Set(["button", "checkbox", "radio", "range", "color", "file", "image", "reset", "submit"]);

const elementOf = (target: EventTarget | null): Element | null => {
  if (!target || typeof (target as Node).nodeType !== "number") return null;
  const node = target as Node;
  return node.nodeType === 1 ? (node as Element) : node.parentElement;
};

/** Inside an element that is content-editable (and not turned off again below it). */
const inEditable = (element: Element): boolean => {
  const host = element.closest("[contenteditable]");
  return host !== null && host.getAttribute("contenteditable") !== "false";
};

/** Whether an event target is a text field: an input, a text area or editable content. */
export function isTextField(target: EventTarget | null): boolean {
  const element = elementOf(target);
  return element !== null && (element.closest("input, textarea") !== null || inEditable(element));
}

/** A text field for pasting: inputs that take no text do not count. */
export function isPasteField(target: EventTarget | null): boolean {
  const element = elementOf(target);
  if (!element) return false;
  const input = element.closest("input");
  if (input) return !NON_TEXT_INPUTS.has((input.getAttribute("type") ?? "text").toLowerCase());
  return element.closest("textarea") !== null || inEditable(element);
}

const isHidden = (element: Element): boolean => element.closest("[hidden], [aria-hidden='true']") !== null;

/** Whether a paste happens in a dialog: its target is inside one, or a modal dialog is shown. */
export function inDialog(target: EventTarget | null, document: Document): boolean {
  const element = elementOf(target);
  if (element?.closest('[role="dialog"], [role="alertdialog"], [aria-modal="true"]')) return true;
  return [...document.querySelectorAll('[aria-modal="true"]')].some((modal) => !isHidden(modal));
}
