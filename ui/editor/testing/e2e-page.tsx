// The editor mounted on a page of its own for the chromium test: a
// cross-stitch chart, the application's command registry and key
// dispatcher, and the host's view of the status records.
import { createRoot } from "react-dom/client";
import { ChartDocument, createPattern, type PaletteEntry, type PaletteKey } from "../../document";
import { RENDER_THEME_DEFAULTS } from "../../render";
import { createCommandRegistry } from "../../shell/commands";
import { createKeyDispatcher } from "../../shell/keys/dispatcher";
import { createTranslator } from "../../shell/text";
import { Editor, EDITOR_SETTINGS_DEFAULTS, EDITOR_STRINGS_EN, type EditorStatus } from "../index";

const COLOURS: [string, number, number, number][] = [
  ["Cream", 246, 239, 220],
  ["Rose", 214, 83, 112],
  ["Leaf", 76, 140, 74],
  ["Sky", 92, 150, 210],
  ["Night", 38, 42, 64],
];

function sampleDocument(): ChartDocument {
  const palette: PaletteEntry[] = COLOURS.map(([name, r, g, b], i) => ({
    key: (i + 1) as PaletteKey,
    name,
    abbrev: String.fromCharCode(65 + i),
    rgb: { r, g, b },
    symbolId: "",
    order: i,
  }));
  const pattern = createPattern({ craft: "crossStitch", cols: 80, rows: 60, palette, title: "Garden" });
  const { cols, rows } = pattern.grid;
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      const dx = (col - 40) / 22;
      const dy = (30 - row) / 20;
      const heart = (dx * dx + dy * dy - 1) ** 3 - dx * dx * dy * dy * dy < 0;
      const band = row > 50 ? 3 : (col + row) % 16 < 2 ? 4 : 1;
      pattern.cells[row * cols + col] = heart ? 2 : row === 50 ? 5 : band;
    }
  }
  return new ChartDocument(pattern);
}

const statuses: EditorStatus[] = [];
const registry = createCommandRegistry({ onError: (id, error) => console.error(`command ${id} failed`, error) });
createKeyDispatcher(window, { registry, platform: "linux", getUiMode: () => "advanced", onAdvancedBlocked: () => {}, guardBrowserKeys: false });

const host = document.createElement("div");
host.style.cssText = "position:fixed;inset:0;display:grid;background:#e9e7e1";
document.body.style.margin = "0";
document.body.append(host);
createRoot(host).render(
  <Editor
    doc={sampleDocument()}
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
  />,
);

Object.assign(window, {
  editorTest: {
    status: () => statuses[statuses.length - 1] ?? null,
    statusCount: () => statuses.length,
  },
});
