// Tests only: the program's whole command table as the frame registers it
// over an open chart: the application's commands, enabled by the dialog
// kinds boot really draws, and the real editor's commands, all translated
// by the program's whole English catalogue.
import { vi } from "vitest";
import type { Craft } from "../../../base/vocabulary";
import { EDITOR_STRINGS_EN } from "../../../editor";
import { editorWithCommands } from "../../../editor/testing/commands";
import { registerAppCommands } from "../../app-commands";
import { chart, commandsHarness } from "../../app-commands/testing";
import type { AppCore } from "../../core";
import { buildCatalogue, createTranslator } from "../../text";
import { dialogTableFor } from "../dialogs";
import { SHELL_TABLE_EN } from "../shell-table";

export interface WholeTableOptions {
  readonly craft?: Craft;
  /** Select a 2 × 2 block of the chart before the commands are read. */
  readonly selection?: boolean;
}

export function wholeCommandTable({ craft = "crossStitch", selection = false }: WholeTableOptions = {}) {
  const harness = commandsHarness({ tabs: [chart("a", { craft })] });
  const t = createTranslator(buildCatalogue(SHELL_TABLE_EN, EDITOR_STRINGS_EN));
  const core = {
    ...harness.core,
    t,
    recents: { list: () => [] },
    importChart: vi.fn(async () => undefined),
    services: { ...harness.core.services, shell: { openUrl: vi.fn(), printPage: vi.fn() } },
  } as unknown as AppCore;
  const dialogs = dialogTableFor(core);
  registerAppCommands(core, {
    ...harness.hooks,
    canShowDialog: (kind) => kind in dialogs,
    pastePicture: async () => undefined,
  });
  const editor = editorWithCommands(harness.registry, { craft });
  if (selection) editor.doc.setSelection({ col: 2, row: 3, cols: 2, rows: 2, mask: new Uint8Array([1, 1, 1, 1]) });
  return { ...harness, core, t, editor };
}
