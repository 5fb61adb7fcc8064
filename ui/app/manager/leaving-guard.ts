import type { ManagerCore } from "./core";

/** Refuses opens and creates once a quit is cleaning up; answers whether it refused. */
export function refuseWhileLeaving(core: ManagerCore): boolean {
  if (!core.leaving) return false;
  core.deps.ui.toast({ message: core.t("toast.leaving"), kind: "info" });
  return true;
}
