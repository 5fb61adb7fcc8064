// The chart editor with its host, loaded once per page: when a chart tab
// first appears, or earlier in idle time after the start screen's first
// frame. The start itself never waits for it.
export type EditorHostModule = typeof import("./EditorHost");

let loading: Promise<EditorHostModule> | null = null;
let loaded: EditorHostModule | null = null;

export function loadEditorHost(): Promise<EditorHostModule> {
  loading ??= import("./EditorHost").then((module) => (loaded = module));
  return loading;
}

/** The editor's host once its load has finished, else null. */
export const loadedEditorHost = (): EditorHostModule | null => loaded;
