import { VisionError } from "../../vision";
import type { Translate } from "../../shell/text";

/**
 * The words for a failed vision call: a worker that stopped is the tool
 * stopping, never a picture that cannot be read; any other failure has the
 * screen's own words (`otherKey`).
 */
export function visionFailureText(t: Translate, error: unknown, otherKey: string): string {
  return error instanceof VisionError && error.code === "stopped" ? t("photoTools.stopped") : t(otherKey);
}
