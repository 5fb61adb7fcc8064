import { setInstructionSettings, type DocumentCommand, type InstructionSettingsPatch } from "../../document";
import type { InstructionWording } from "../wording/build";
import { enWording } from "../wording/en-wording";
import { baseFormatForSettings, normalizeInstructionFormat } from "./format";

/**
 * The chart's instruction-settings command with the format rules in force:
 * a full format record is stored normalised over the base of the patched
 * settings, and refused when it has problems. The wording is the chart's
 * instruction wording, whose texts a preset takes.
 */
export function setInstructionSettingsCommand(
  patch: InstructionSettingsPatch,
  wording: InstructionWording = enWording(),
): DocumentCommand {
  return setInstructionSettings(patch, {
    normalizeFormat: (value, settings) =>
      normalizeInstructionFormat(value, wording, baseFormatForSettings(settings, wording)),
  });
}
