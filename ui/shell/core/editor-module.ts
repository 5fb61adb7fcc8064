// The chart editor's module, loaded once, on first use or in the first idle
// time after the start screen is drawn; boot takes only its strings, from a
// module of their own, so the start screen never waits for the editor.
export type EditorModule = typeof import("../../editor");

let loading: Promise<EditorModule> | null = null;
let loaded: EditorModule | null = null;

export function loadEditorModule(): Promise<EditorModule> {
  loading ??= import("../../editor").then((module) => (loaded = module));
  return loading;
}

/**
 * Runs `load` in the page's next idle time (or shortly, where the engine has
 * no idle callbacks): what the start screen does not need loads after its
 * first frame, ready before it is first used. A failed load is left to the
 * first use to report, as any other.
 */
export function preloadWhenIdle(load: () => Promise<unknown>, win: Window = window): void {
  const run = () => void load().catch(() => undefined);
  if (typeof win.requestIdleCallback === "function") win.requestIdleCallback(run, { timeout: 2000 });
  else win.setTimeout(run, 100);
}

/** The editor's module once its load has finished, else null. */
export const loadedEditorModule = (): EditorModule | null => loaded;

const loadEditorStrings = () => import("../../editor/strings");

/** The editor's English strings; empty, with a console line, when their module fails to load. */
export async function editorStrings(
  load: () => Promise<Pick<EditorModule, "EDITOR_STRINGS_EN">> = loadEditorStrings,
): Promise<Readonly<Record<string, string>> | null> {
  try {
    return (await load()).EDITOR_STRINGS_EN;
  } catch (failure) {
    console.error("[shell] editor strings failed to load", failure);
    return null;
  }
}
