import { failureText, type CombineCore } from "../../../app/garments";

/** A combination that failed: logged, and told as "The pieces couldn't be combined just now. Your files are unchanged.". */
export function tellCombineFailed(core: CombineCore, error: unknown): void {
  core.log.warn("pm.combine.failed", { error: failureText(error) });
  core.overlays.showToast({ message: core.t("pm.combine.banner.failed") });
}
