// Keeping details on the screen: faces looked for on the colours step (on
// every step of a portrait), the protect brush's view, where the group shows,
// and the outlines of faces just found for a moment. The face models are
// released when the screen closes.
import { useEffect, useState, type Dispatch, type SetStateAction } from "react";
import type { Services } from "../../../base/services/types";
import type { PhotoEngine } from "../../../photo";
import type { PhotoSettings } from "../settings/state";
import { useKeepDetailsConfig, type KeepDetailsConfig } from "./keep-config";
import { useKeepDetails, type KeepDetailsState, type KeepEvent } from "./keep-details";
import { KEEP_VIEW, type KeepView } from "./KeepDetailsPanel";

export interface KeepStepOptions {
  readonly engine: Pick<PhotoEngine, "faceInput" | "setProtect">;
  readonly finder: Services["face"];
  readonly settings: PhotoSettings;
  /** Keep details is offered (not for pixel art, an embroidery design or a line drawing). */
  readonly offered: boolean;
  readonly portrait: boolean;
  readonly sourceReady: boolean;
  readonly sourceKey: string;
  readonly turned: { readonly width: number; readonly height: number };
  readonly onEvent: (event: KeepEvent) => void;
}

export interface KeepStep {
  readonly offered: boolean;
  readonly config: KeepDetailsConfig;
  readonly keep: KeepDetailsState;
  readonly view: KeepView;
  readonly onView: Dispatch<SetStateAction<KeepView>>;
  /** Keep details is offered and on: the run protects. */
  readonly on: boolean;
  /** The group is shown: the colours step, or a portrait's Prepare step on Details. */
  readonly shown: boolean;
  /** The protect brush is open over the photo. */
  readonly brush: boolean;
  readonly facesShown: boolean;
}

export function useKeepStep({
  engine,
  finder,
  settings,
  offered,
  portrait,
  sourceReady,
  sourceKey,
  turned,
  onEvent,
}: KeepStepOptions): KeepStep {
  const config = useKeepDetailsConfig();
  const keep = useKeepDetails({
    engine,
    finder,
    config,
    wanted: offered && (portrait || settings.step === "colors"),
    sourceReady,
    rotation: settings.rotation,
    sourceKey,
    pictureWidth: turned.width,
    pictureHeight: turned.height,
    defaultOn: portrait,
    faceLines: portrait,
    onEvent,
  });
  useEffect(() => () => void finder?.release(), [finder]);
  const [view, setView] = useState<KeepView>(KEEP_VIEW);
  const on = offered && keep.on;
  const shown = portrait
    ? settings.step === "prepare" && settings.portrait?.section === "details"
    : settings.step === "colors";
  const [facesShown, setFacesShown] = useState(false);
  useEffect(() => {
    if (keep.status !== "found") return;
    setFacesShown(true);
    const timer = setTimeout(() => setFacesShown(false), 2000);
    return () => clearTimeout(timer);
  }, [keep.status, keep.faces]);
  return { offered, config, keep, view, onView: setView, on, shown, brush: on && view.open && shown, facesShown };
}
