import { Button, SegmentedControl, Slider, Switch } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import { BackgroundFill } from "./BackgroundFill";
import { outlineInUse } from "../settings/state";
import type { SubjectMaskState } from "./subject-mask";
import type { TouchUpView } from "./touch-up";
import { TouchUpBar } from "./TouchUpBar";
import { NamedControl } from "../kit/NamedControl";
import type { StepProps } from "../kit/StepControls";

/** What the background panel shows of the subject, its fill and touch-up. */
export interface BackgroundState {
  readonly seeThrough: boolean;
  readonly subject: SubjectMaskState;
  readonly subjectOffered: boolean;
  /** Colours are matched to yarn: the fill is too. */
  readonly yarnMatching: boolean;
  readonly touchUp: TouchUpView;
  readonly onTouchUp: (change: (v: TouchUpView) => TouchUpView) => void;
}

/**
 * "Remove the background" on the picture step: by finding the subject with
 * the host's model, or by colour when the subject is not offered or finding
 * it failed (then the screen says so while removal is on); what the
 * background becomes, also for a freehand outline; and touch-up.
 */
export function BackgroundPanel({
  settings,
  onSettings,
  background,
}: StepProps & { readonly background: BackgroundState }) {
  const { t } = useCore();
  const { seeThrough, subject, touchUp, onTouchUp } = background;
  const bySubject = settings.backgroundMethod === "subject";
  const on = settings.removeBackground && !seeThrough;
  const { status } = subject;
  const openTouchUp = () => onTouchUp((v) => ({ ...v, open: true }));
  return (
    <fieldset className="vq-photo__group" data-background={on ? status : "off"}>
      <Switch
        label={t("photo.bg.toggle")}
        checked={on}
        disabled={seeThrough}
        description={t(
          seeThrough ? "photo.bg.seeThrough" : bySubject ? "photo.bg.toggleDesc" : "photo.bg.toggleDescColor",
        )}
        onChange={(removeBackground) => {
          onSettings((s) => ({ ...s, removeBackground }));
          if (!removeBackground) onTouchUp((v) => ({ ...v, open: false }));
        }}
      />
      {on && settings.subjectFallback && !bySubject && (
        <p className="vq-photo__note" role="status">
          {t("photo.bg.fallback")}
        </p>
      )}
      {on && bySubject && status === "none" && (
        <div className="vq-photo__notice" role="status">
          <p className="vq-photo__note">{t("photo.bg.none")}</p>
          <div className="vq-photo__row">
            <Button onClick={openTouchUp}>{t("photo.bg.touchUp")}</Button>
            <Button onClick={() => onSettings((s) => ({ ...s, backgroundMethod: "color" }))}>
              {t("photo.bg.removeByColor")}
            </Button>
          </div>
        </div>
      )}
      {(on || outlineInUse(settings)) && (
        <BackgroundFill
          settings={settings}
          onSettings={onSettings}
          question="photo.bg.becomes"
          photoBackground={on && bySubject ? subject.photoBackground : null}
          yarnMatching={background.yarnMatching}
        />
      )}
      {on && bySubject && status === "ready" && !touchUp.open && (
        <Button onClick={openTouchUp}>{t("photo.bg.touchUp")}</Button>
      )}
      {touchUp.open && <TouchUpBar subject={subject} view={touchUp} onView={onTouchUp} />}
      {on && bySubject && <p className="vq-photo__note">{t("photo.bg.private")}</p>}
    </fieldset>
  );
}

/**
 * The background's More options: "Remove the background by" while the
 * subject can be found (choosing it again after a failure tries again), and
 * "How similar" while removal goes by colour.
 */
export function BackgroundOptions({
  settings,
  onSettings,
  seeThrough,
  subjectOffered,
}: StepProps & { readonly seeThrough: boolean; readonly subjectOffered: boolean }) {
  const { t } = useCore();
  if (seeThrough || settings.smartSelect || settings.pixelArt) return null;
  return (
    <>
      {subjectOffered && (
        <NamedControl label={t("photo.bg.method")}>
          <SegmentedControl
            label={t("photo.bg.method")}
            options={[
              { value: "subject", label: t("photo.bg.method.subject") },
              { value: "color", label: t("photo.bg.method.color") },
            ]}
            value={settings.backgroundMethod}
            onChange={(backgroundMethod) =>
              onSettings((s) => ({
                ...s,
                backgroundMethod,
                subjectFallback: backgroundMethod === "subject" ? false : s.subjectFallback,
              }))
            }
          />
        </NamedControl>
      )}
      {settings.removeBackground && settings.backgroundMethod === "color" && (
        <NamedControl label={t("photo.opt.tolerance")}>
          <Slider
            label={t("photo.opt.tolerance")}
            min={2}
            max={30}
            value={settings.backgroundTolerance}
            onChange={(backgroundTolerance) => onSettings((s) => ({ ...s, backgroundTolerance }))}
          />
        </NamedControl>
      )}
    </>
  );
}
