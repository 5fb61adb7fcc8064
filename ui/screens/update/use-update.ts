import { useEffect, useState, useSyncExternalStore } from "react";
import type { UpdateController, UpdateState } from "./controller";

export function useUpdateState(controller: UpdateController): UpdateState {
  return useSyncExternalStore(controller.subscribe, controller.getSnapshot);
}

/** The running version, or null until it is known (a failure leaves it unknown). */
export function useRunningVersion(appVersion: () => Promise<string>): string | null {
  const [version, setVersion] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    appVersion().then(
      (v) => live && setVersion(v),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [appVersion]);
  return version;
}
