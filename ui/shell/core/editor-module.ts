// The chart editor's module, loaded once: boot takes its strings for the
// catalogue and the chart tabs take the editor from the same load.
export type EditorModule = typeof import("../../editor");

let loading: Promise<EditorModule> | null = null;
let loaded: EditorModule | null = null;

export function loadEditorModule(): Promise<EditorModule> {
  loading ??= import("../../editor").then((module) => (loaded = module));
  return loading;
}

/** The editor's module once its load has finished, else null. */
export const loadedEditorModule = (): EditorModule | null => loaded;

/** The editor's English strings; empty, with a console line, when the module fails to load. */
export async function editorStrings(
  load: () => Promise<Pick<EditorModule, "EDITOR_STRINGS_EN">> = loadEditorModule,
): Promise<Readonly<Record<string, string>> | null> {
  try {
    return (await load()).EDITOR_STRINGS_EN;
  } catch (failure) {
    console.error("[shell] editor module failed to load", failure);
    return null;
  }
}
