/** Test helpers: key presses dispatched the way the browser does, from the focused element up to the window. */
export interface Press {
  readonly key: string;
  readonly code?: string;
  readonly ctrl?: boolean;
  readonly shift?: boolean;
  readonly alt?: boolean;
  readonly meta?: boolean;
  readonly altGraph?: boolean;
  readonly repeat?: boolean;
}

const codeFor = (key: string): string => {
  if (/^[a-z]$/i.test(key)) return `Key${key.toUpperCase()}`;
  if (/^[0-9]$/.test(key)) return `Digit${key}`;
  return key;
};

export function keyEvent(type: "keydown" | "keyup", press: Press): KeyboardEvent {
  return new KeyboardEvent(type, {
    key: press.key,
    code: press.code ?? codeFor(press.key),
    ctrlKey: !!press.ctrl,
    shiftKey: !!press.shift,
    altKey: !!press.alt,
    metaKey: !!press.meta,
    repeat: !!press.repeat,
    modifierAltGraph: !!press.altGraph,
    bubbles: true,
    cancelable: true,
  } as KeyboardEventInit);
}

/** Presses a key on the focused element (or the body); answers the key-down event. */
export function press(p: Press, doc: Document = document): KeyboardEvent {
  const target = doc.activeElement ?? doc.body;
  const down = keyEvent("keydown", p);
  target.dispatchEvent(down);
  return down;
}

export function release(p: Press, doc: Document = document): KeyboardEvent {
  const up = keyEvent("keyup", p);
  (doc.activeElement ?? doc.body).dispatchEvent(up);
  return up;
}
