// The hours a project takes, kept in the chart's `marrowlace.cost` record.
import { CoreError, setExtensionsCommand, type DocumentCommand, type Pattern } from "../../document";
import { ownValue } from "../amounts/numbers";

export const COST_EXTENSION = "marrowlace.cost";
export const MAX_PROJECT_HOURS = 100_000;

export interface CostExtension {
  readonly version: 1;
  readonly hours: number;
}

const isHours = (hours: unknown): hours is number =>
  typeof hours === "number" && Number.isFinite(hours) && hours >= 0 && hours <= MAX_PROJECT_HOURS;

/** The chart's hours; nothing for no record, a record of another version, or hours outside 0 to 100,000. */
export function readProjectHours(pattern: Pick<Pattern, "extensions">): number | undefined {
  const record = Object.prototype.hasOwnProperty.call(pattern.extensions, COST_EXTENSION)
    ? pattern.extensions[COST_EXTENSION]
    : undefined;
  const hours = ownValue(record, "hours");
  return ownValue(record, "version") === 1 && isHours(hours) ? hours : undefined;
}

/** One undo step that records the hours ({version 1, hours}) or, for nothing, removes the record. */
export function setProjectHours(hours: number | undefined, label = "Set your time"): DocumentCommand {
  if (hours !== undefined && !isHours(hours)) {
    throw new CoreError("INVALID_ARGUMENT", `Hours must be between 0 and ${MAX_PROJECT_HOURS} (got ${hours}).`, {
      hours,
    });
  }
  const record: CostExtension | undefined = hours === undefined ? undefined : { version: 1, hours };
  return setExtensionsCommand("setProjectHours", label, () => ({ [COST_EXTENSION]: record }));
}
