// The editor mounted in jsdom with a progress store, for the panels' component tests.
import { render, screen, within } from "@testing-library/react";
import type { ProgressStore, ProgressStorage } from "../../app/progress";
import { ChartDocument, createPattern } from "../../document";
import { RENDER_THEME_DEFAULTS } from "../../render";
import { createCommandRegistry, type CommandRegistry } from "../../shell/commands";
import { Editor } from "../component/Editor";
import { EDITOR_SETTINGS_DEFAULTS, type EditorProps } from "../host/props";
import { t } from "./harness";
import { TWO_YARNS } from "./two-yarns";

/** A 4 × 3 corner-to-corner chart in two colours: six diagonals. */
export function c2cDoc(): ChartDocument {
  const pattern = createPattern({ craft: "c2c", cols: 4, rows: 3, palette: TWO_YARNS, title: "Tiles" });
  for (let i = 0; i < pattern.cells.length; i++) pattern.cells[i] = 1 + (i % 2);
  return new ChartDocument(pattern);
}

export function memoryStorage(): ProgressStorage & { files: Map<string, string> } {
  const files = new Map<string, string>();
  return {
    files,
    readText: async (_scope, name) => files.get(name) ?? null,
    writeText: async (_scope, name, text) => void files.set(name, text),
    keepAside: async () => null,
  };
}

export async function mount(
  doc: ChartDocument,
  store: ProgressStore,
  registry: CommandRegistry = createCommandRegistry(),
  readOnly = false,
  extra: Partial<EditorProps> = {},
) {
  const props: EditorProps = {
    doc,
    docId: "tab-1",
    readOnly,
    uiMode: "simple",
    settings: EDITOR_SETTINGS_DEFAULTS,
    t,
    renderTheme: RENDER_THEME_DEFAULTS,
    active: true,
    platform: "linux",
    onStatus: () => undefined,
    commands: registry,
    progress: { store, subject: { kind: "chart", key: "/charts/tiles.marrowlace" } },
    ...extra,
  };
  const view = render(<Editor {...props} />);
  return { view, registry, props };
}

export const options = (name: string) => within(screen.getByRole("listbox", { name })).getAllByRole("option");
export const selectedIndex = (name: string) =>
  options(name).findIndex((o) => o.getAttribute("aria-selected") === "true");
