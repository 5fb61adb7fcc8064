// What the editor's chromium test pages share: the five-colour palette and
// the editor mounted over a whole page with the application's command
// registry and key dispatcher, keeping the status records it sends.
import { createRoot } from "react-dom/client";
import type { ChartDocument, PaletteEntry, PaletteKey } from "../../../document";
import { RENDER_THEME_DEFAULTS } from "../../../render";
import { createCommandRegistry } from "../../../shell/commands";
import { createKeyDispatcher } from "../../../shell/keys";
import { createTranslator } from "../../../shell/text";
import { Editor, EDITOR_SETTINGS_DEFAULTS, EDITOR_STRINGS_EN, type EditorProps, type EditorStatus } from "../../index";

const COLORS: [string, number, number, number][] = [
  ["Cream", 246, 239, 220],
  ["Rose", 214, 83, 112],
  ["Leaf", 76, 140, 74],
  ["Sky", 92, 150, 210],
  ["Night", 38, 42, 64],
];

/** Cream, Rose, Leaf, Sky and Night, keys 1 to 5. */
export function pagePalette(): PaletteEntry[] {
  return COLORS.map(([name, r, g, b], i) => ({
    key: (i + 1) as PaletteKey,
    name,
    abbrev: String.fromCharCode(65 + i),
    rgb: { r, g, b },
    symbolId: "",
    order: i,
  }));
}

/** Mounts the editor on the page, with the host's optional props in `extra`; answers the status records as they come. */
export function mountEditorPage(doc: ChartDocument, extra: Partial<EditorProps> = {}): readonly EditorStatus[] {
  const statuses: EditorStatus[] = [];
  const registry = createCommandRegistry({ onError: (id, error) => console.error(`command ${id} failed`, error) });
  createKeyDispatcher(window, {
    registry,
    platform: "linux",
    getUiMode: () => "advanced",
    onAdvancedBlocked: () => {},
    guardBrowserKeys: false,
  });
  const host = document.createElement("div");
  host.style.cssText = "position:fixed;inset:0;display:grid;background:#e9e7e1";
  document.body.style.margin = "0";
  document.body.append(host);
  createRoot(host).render(
    <Editor
      doc={doc}
      docId="tab-1"
      readOnly={false}
      uiMode="advanced"
      settings={EDITOR_SETTINGS_DEFAULTS}
      commands={registry}
      t={createTranslator(EDITOR_STRINGS_EN)}
      renderTheme={RENDER_THEME_DEFAULTS}
      active
      onStatus={(s) => statuses.push(s)}
      platform="linux"
      {...extra}
    />,
  );
  return statuses;
}
