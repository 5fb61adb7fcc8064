import { useEffect, useRef, useState, useSyncExternalStore } from "react";
import { GarmentScenePreview, type FinishedCore, type GarmentRef, type GarmentSceneState } from "./source";

const NOTHING: GarmentSceneState = { built: null, loading: false, settingsOutOfRange: false, origins: new Map() };
const none = () => () => {};

/**
 * The finished garment's scene of a garment, followed as its pieces change:
 * built from the open pieces (and the saved files of pieces no tab holds),
 * again 120 ms after any change of the pieces' documents; the hoodie drafted
 * in the hood pose given.
 */
export function useGarmentScene(app: FinishedCore, ref: GarmentRef | null, hoodUp: boolean): GarmentSceneState {
  const key = ref ? `${ref.set.key}\n${ref.tabId ?? ""}` : null;
  const latest = useRef(ref);
  latest.current = ref;
  const hood = useRef(hoodUp);
  hood.current = hoodUp;
  const [preview, setPreview] = useState<GarmentScenePreview | null>(null);
  useEffect(() => {
    const given = latest.current;
    if (key === null || !given) return setPreview(null);
    const made = new GarmentScenePreview(app, given, hood.current);
    setPreview(made);
    return () => made.dispose();
  }, [app, key]);
  useEffect(() => preview?.setHoodUp(hoodUp), [preview, hoodUp]);
  return useSyncExternalStore(preview?.subscribe ?? none, () => preview?.getSnapshot() ?? NOTHING);
}
