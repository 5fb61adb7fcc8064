// "Just one thing" on the photo screen: the picker hook, its surface's open
// state, the picked crop kept in the settings, and the screen's claim on the
// AI models, given back when the screen closes.
import { useEffect, useState, type Dispatch, type SetStateAction } from "react";
import type { AiGroup } from "../../../base/services/types";
import type { PhotoEngine } from "../../../photo";
import { SLOW_AFTER_MS } from "../kit/ai-tool-session";
import { useSmartSelect, type SmartSelect } from "./smart-select";
import type { PhotoSettings } from "../settings/state";

/** "Just one thing" as the crop step offers it: the picker and its surface's state. */
export interface ThingChoice {
  readonly pick: SmartSelect;
  /** The picker surface is open over the photo. */
  readonly open: boolean;
  readonly adding: boolean;
  /** Preparing has lasted long enough to show its progress and Stop. */
  readonly slow: boolean;
  readonly onOpen: () => void;
  readonly onClose: () => void;
  readonly onAdding: (adding: boolean) => void;
  readonly onStop: () => void;
}

export interface ThingPickerOptions {
  readonly ai: AiGroup | null;
  /** Smart Select is offered. */
  readonly offered: boolean;
  readonly engine: Pick<PhotoEngine, "picture" | "setSubjectMask">;
  readonly settings: PhotoSettings;
  readonly onSettings: Dispatch<SetStateAction<PhotoSettings>>;
  readonly sourceReady: boolean;
  readonly sourceKey: string;
  /** Opening the picker's surface closes the other tools over the photo. */
  readonly onOpened?: () => void;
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
  onOpened,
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
      onOpened?.();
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
