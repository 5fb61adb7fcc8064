/**
 * Copies text through the page's clipboard, falling back to the page's copy
 * command on an off-screen, read-only text area when the clipboard refuses
 * (for example without a user gesture), and giving the focus back after it.
 * Answers whether the text was copied.
 */
export async function copyText(text: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    // fall through to the copy command
  }
  if (typeof document === "undefined" || !document.body) return false;
  const area = document.createElement("textarea");
  area.className = "vq-offscreen";
  area.readOnly = true;
  area.value = text;
  area.style.position = "fixed";
  area.style.left = "-10000px";
  area.style.top = "0";
  // Selecting the text area takes the focus; it goes back where it was, so
  // the keyboard keeps its place (the text area's removal would drop it).
  const focused = document.activeElement;
  document.body.appendChild(area);
  try {
    area.select();
    return document.execCommand("copy");
  } catch {
    return false;
  } finally {
    area.remove();
    if (focused instanceof HTMLElement && focused !== document.body && focused.isConnected)
      focused.focus({ preventScroll: true });
  }
}
