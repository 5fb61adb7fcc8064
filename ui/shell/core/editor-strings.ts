// The chart editor's English texts for the catalogue. They load on their
// own: the editor itself waits until a chart is first shown.
export type EditorStringsModule = typeof import("../../editor/strings");

/** The editor's English strings; empty, with a console line, when they fail to load. */
export async function editorStrings(
  load: () => Promise<EditorStringsModule> = () => import("../../editor/strings"),
): Promise<Readonly<Record<string, string>> | null> {
  try {
    return (await load()).EDITOR_STRINGS_EN;
  } catch (failure) {
    console.error("[shell] editor module failed to load", failure);
    return null;
  }
}
