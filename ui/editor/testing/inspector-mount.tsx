// Mounts a whole editor in jsdom for the inspector's component tests.
import type { Craft } from "../../base/vocabulary";
import { render } from "@testing-library/react";
import { ChartDocument, createPattern } from "../../document";
import { RENDER_THEME_DEFAULTS } from "../../render";
import { createCommandRegistry } from "../../shell/commands";
import { Editor } from "../component/Editor";
import { EDITOR_SETTINGS_DEFAULTS, type EditorProps } from "../host/props";
import { t } from "./harness";

export interface MountOptions {
  readonly uiMode?: "simple" | "advanced";
  readonly craft?: Craft;
  readonly cols?: number;
  readonly rows?: number;
  readonly props?: Partial<EditorProps>;
}

export function mountEditor({
  uiMode = "advanced",
  craft = "graphghan",
  cols = 20,
  rows = 10,
  props = {},
}: MountOptions = {}) {
  const doc = new ChartDocument(createPattern({ craft, cols, rows, title: "Owl" }));
  const commands = createCommandRegistry();
  const all: EditorProps = {
    doc,
    commands,
    docId: "tab",
    readOnly: false,
    uiMode,
    settings: EDITOR_SETTINGS_DEFAULTS,
    t,
    renderTheme: RENDER_THEME_DEFAULTS,
    active: true,
    onStatus: () => undefined,
    platform: "linux",
    ...props,
  };
  render(<Editor {...all} />);
  return { doc, commands };
}
