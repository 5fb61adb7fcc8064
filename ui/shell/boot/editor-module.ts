// The chart editor's module, loaded once: boot takes its strings for the
// catalogue and the chart tabs take the editor from the same load.
type EditorModule = typeof import("../../editor/component/strings");

let loading: Promise<EditorModule> | null = null;

export function loadEditorModule(): Promise<EditorModule> {
  loading ??= import("../../editor/component/strings");
  return loading;
}

/** The editor's English strings; empty, with a console line, when the module fails to load. */
export async function editorStrings(load: () => Promise<Pick<EditorModule, "EDITOR_STRINGS_EN">> = loadEditorModule): Promise<Readonly<Record<string, string>> | null> {
  try {
    return (await load()).EDITOR_STRINGS_EN;
  } catch (failure) {
    console.error("[shell] editor module failed to load", failure);
    return null;
  }
}
