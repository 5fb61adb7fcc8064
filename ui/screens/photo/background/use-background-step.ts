// "Remove the background" on the screen: the subject mask while removal by
// subject is wanted (a failure switching removal to colour), the background in
// effect for the run and its fill, and the touch-up brush, which closes when
// removal by subject stops.
import { useEffect, useState, type Dispatch, type SetStateAction } from "react";
import type { Rgb } from "../../../base/vocabulary";
import type { Services } from "../../../base/services/types";
import type { PhotoEngine } from "../../../photo";
import { backgroundFillOf } from "../settings/background-fill";
import { softening } from "../settings/portrait";
import { outlineInUse, type PhotoSettings } from "../settings/state";
import { backgroundInEffect, type RunPicture } from "../settings/run";
import type { BackgroundState } from "./BackgroundPanel";
import { useSubjectMask, type SubjectEvent, type SubjectMaskState } from "./subject-mask";
import { TOUCH_UP_VIEW, touchUpAvailable, type TouchUpView } from "./touch-up";

export interface BackgroundStepOptions {
  readonly engine: Pick<PhotoEngine, "subjectInput" | "setSubjectMask">;
  readonly finder: Services["subject"];
  readonly settings: PhotoSettings;
  readonly onSettings: Dispatch<SetStateAction<PhotoSettings>>;
  /** The picture has see-through pixels already. */
  readonly seeThrough: boolean;
  /** Removal by subject is offered (not for an embroidery design). */
  readonly subjectOffered: boolean;
  readonly sourceReady: boolean;
  readonly sourceKey: string;
  readonly photoKey: string;
  /** The picked thing's mask in the engine, 0 before. */
  readonly pickedMaskId: number | undefined;
  readonly onEvent: (event: SubjectEvent) => void;
}

export interface BackgroundStep {
  readonly subject: SubjectMaskState;
  readonly inEffect: RunPicture["background"];
  /** Removal by subject is in effect: touch-up paints over its mask. */
  readonly bySubject: boolean;
  readonly fill: Rgb | null;
  readonly touchUpView: TouchUpView;
  readonly onTouchUp: Dispatch<SetStateAction<TouchUpView>>;
  /** The touch-up brush is open over the photo. */
  readonly touchUp: boolean;
  /** What the background controls show; colours matched to yarn match the fill too. */
  readonly state: (yarnMatching: boolean) => BackgroundState;
}

export function useBackgroundStep({
  engine,
  finder,
  settings,
  onSettings,
  seeThrough,
  subjectOffered,
  sourceReady,
  sourceKey,
  photoKey,
  pickedMaskId,
  onEvent,
}: BackgroundStepOptions): BackgroundStep {
  const subject = useSubjectMask({
    engine,
    finder,
    wanted:
      (settings.removeBackground || softening(settings)) &&
      !seeThrough &&
      settings.backgroundMethod === "subject" &&
      !settings.pixelArt &&
      !settings.smartSelect,
    sourceReady,
    rotation: settings.rotation,
    sourceKey,
    photoKey,
    onEvent,
  });
  // Subject finding failed: removal goes on by colour, and the screen says so.
  useEffect(() => {
    if (subject.status === "fallback")
      onSettings((s) =>
        s.backgroundMethod === "subject" ? { ...s, backgroundMethod: "color", subjectFallback: true } : s,
      );
  }, [subject.status, onSettings]);
  // The host's model stays loaded while the screen is open.
  useEffect(() => () => void finder?.release(), [finder]);
  const inEffect = backgroundInEffect(settings, seeThrough, subject.maskId, pickedMaskId);
  const bySubject = Boolean(inEffect && !inEffect.picked && inEffect.subjectMaskId !== null);
  const [touchUpView, setTouchUp] = useState<TouchUpView>(TOUCH_UP_VIEW);
  const touchUpOffered = touchUpAvailable(bySubject, subject.status, subject.drawMask !== null);
  const touchUp = touchUpOffered && touchUpView.open;
  useEffect(() => {
    if (!touchUpOffered) setTouchUp((v) => (v.open ? { ...v, open: false } : v));
  }, [touchUpOffered]);
  const fill =
    inEffect || outlineInUse(settings) ? backgroundFillOf(settings, bySubject ? subject.photoBackground : null) : null;
  return {
    subject,
    inEffect,
    bySubject,
    fill,
    touchUpView,
    onTouchUp: setTouchUp,
    touchUp,
    state: (yarnMatching) => ({
      seeThrough,
      subject,
      subjectOffered,
      yarnMatching,
      touchUp: { ...touchUpView, open: touchUp },
      onTouchUp: setTouchUp,
    }),
  };
}
