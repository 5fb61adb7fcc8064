/** What the program's extension of the page process sets on the window before any script runs. */
const SYSTEM_UI_FONT = "marrowlaceSystemUiFont";

/**
 * Names sans-serif alone as the interface's font (`--ui-font`) where the
 * host says this system has no font for "system-ui". The engine would find
 * none and go on to sans-serif anyway, but only after looking system-ui up
 * again for every size and weight the page uses. Elsewhere, in the browser
 * preview included, the style sheets' own list applies.
 */
export function applyUiFont(root: HTMLElement, win: Window): void {
  if ((win as unknown as Record<string, unknown>)[SYSTEM_UI_FONT] === false) {
    root.style.setProperty("--ui-font", "sans-serif");
  }
}
