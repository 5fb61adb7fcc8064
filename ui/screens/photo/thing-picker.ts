// "Just one thing" on the photo screen: the picker hook, its surface's open
// state, the picked crop kept in the settings, and the screen's claim on the
// AI models, given back when the screen closes.
import { useEffect, useState, type Dispatch, type SetStateAction } from "react";
import type { AiGroup } from "../../base/services/types";
import type { PhotoEngine } from "../../photo";
import type { ThingChoice } from "./CropStep";
import { SLOW_AFTER_MS, useSmartSelect } from "./smart-select";
import type { PhotoSettings } from "./state";

export interface ThingPickerOptions {
  readonly ai: AiGroup | null;
  /** Smart Select is offered. */
  readonly offered: boolean;
  readonly engine: Pick<PhotoEngine, "picture" | "setSubjectMask">;
  readonly settings: PhotoSettings;
  readonly onSettings: Dispatch<SetStateAction<PhotoSettings>>;
  readonly sourceReady: boolean;
  readonly sourceKey: string;
}

/** Null when Smart Select is not offered; `waiting` holds Make until the picked thing is ready to run. */
export function useThingPicker({
  ai,
  offered: switchedOn,
  engine,
  settings,
  onSettings,
  sourceReady,
  sourceKey,
}: ThingPickerOptions): (ThingChoice & { readonly waiting: boolean }) | null {
  const offered = ai !== null && switchedOn;
  const active = offered && settings.smartSelect && !settings.pixelArt;
  const [open, setOpen] = useState(false);
  const [adding, setAdding] = useState(true);
  const [slow, setSlow] = useState(false);
  const pick = useSmartSelect({
    ai: offered ? ai : null,
    engine,
    wanted: active,
    sourceReady,
    rotation: settings.rotation,
    sourceKey,
    toWorker: true,
  });

  useEffect(() => {
    if (!ai) return;
    const claim = ai.claim();
    return () => void claim.release();
  }, [ai]);

  const { crop } = pick;
  useEffect(() => onSettings((s) => (s.pickCrop === crop ? s : { ...s, pickCrop: crop })), [crop, onSettings]);

  // Leaving the crop step or the choice closes the surface.
  useEffect(() => {
    if (settings.step !== "crop" || !active) setOpen(false);
  }, [settings.step, active]);

  // A thing cannot be picked here: the choice falls back as Stop leaves it,
  // so that removing the background (which picking hides) shows and works
  // again; the crop step says why.
  const unavailable = active && pick.status === "unavailable";
  useEffect(() => {
    if (unavailable) onSettings((s) => ({ ...s, smartSelect: false }));
  }, [unavailable, onSettings]);

  useEffect(() => {
    setSlow(false);
    if (!active || pick.status !== "preparing") return;
    const timer = setTimeout(() => setSlow(true), SLOW_AFTER_MS);
    return () => clearTimeout(timer);
  }, [active, pick.status]);

  if (!offered) return null;
  return {
    pick,
    open,
    adding,
    slow,
    onOpen: () => {
      setAdding(true);
      setOpen(true);
    },
    onClose: () => setOpen(false),
    onAdding: setAdding,
    onStop: () => {
      pick.cancel();
      setOpen(false);
      onSettings((s) => ({ ...s, smartSelect: false }));
    },
    waiting: active && (pick.status === "preparing" || (pick.mask !== null && pick.maskId === 0)),
  };
}
