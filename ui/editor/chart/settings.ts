// The chart-wide settings from the editor: title, details, craft, units
// and fabric, each one undo step under its own label.
import type { Craft } from "../../base/vocabulary";
import {
  setCraft as setCraftCommand,
  setFabric as setFabricCommand,
  setMeta,
  setUnits as setUnitsCommand,
  type Fabric,
  type Units,
} from "../../document";
import type { EditorCore } from "../core/core";
import { performCommand } from "../gateway/run";
import { setInstructionSettingsCommand } from "../../instructions";
import type { InstructionSettingsPatch } from "../../document";
import { plainRowsAllowed, setPlainRows } from "./editor-settings";

/** Stores the trimmed title when it differs from the one the chart has. */
export function setTitle(core: EditorCore, text: string): boolean {
  const title = text.trim();
  if (title === (core.pattern.meta.title ?? "")) return false;
  return performCommand(core, setMeta({ title }), core.t("history.rename", { name: title }));
}

/** Lays fields over the chart's details; commits under one merge key make one undo step. */
export function setMetaFields(core: EditorCore, fields: Readonly<Record<string, string>>, mergeKey?: string): boolean {
  return performCommand(core, setMeta(fields), core.t("history.meta"), mergeKey !== undefined ? { mergeKey } : {});
}

export function setCraft(core: EditorCore, craft: Craft): boolean {
  if (craft === core.pattern.craft) return false;
  return performCommand(
    core,
    setCraftCommand(craft),
    core.t("history.craft", { craft: core.t(`craft.${craft}.name`) }),
  );
}

export function setUnits(core: EditorCore, units: Units): boolean {
  if (units === core.pattern.units) return false;
  return performCommand(core, setUnitsCommand(units), core.t("history.units"));
}

export function setFabric(core: EditorCore, fabric: Fabric): boolean {
  return performCommand(core, setFabricCommand(fabric), core.t("history.fabric"));
}

/** Changes written-instruction settings; allowed while the progress tracker locks the chart. */
export function setInstructionSetting(
  core: EditorCore,
  patch: InstructionSettingsPatch,
  labelKey = "history.instructions",
): boolean {
  return performCommand(core, setInstructionSettingsCommand(patch), core.t(labelKey), { allowWhileTracking: true });
}

/** The chart has colour and was drawn on (or is a garment piece, or already asks): its rows of one colour may be written. */
export const canWritePlainRows = (core: EditorCore): boolean => plainRowsAllowed(core.pattern, core.doc.history);

/** Asks the written instructions to write rows of one colour too. */
export function writePlainRows(core: EditorCore): boolean {
  if (!canWritePlainRows(core)) return false;
  return performCommand(core, setPlainRows(core.t("instructions.plainRows")), core.t("instructions.plainRows"));
}
