import { SegmentedControl, Slider, Switch } from "../../shell/components";
import { useCore } from "../../shell/core";
import type { SubjectStatus } from "./subject-mask";
import { NamedControl } from "./NamedControl";
import type { StepProps } from "./StepControls";

/**
 * "Remove the background" on the picture step: by finding the subject with
 * the host's model, or by colour when the subject is not offered or finding
 * it failed (then the screen says so while removal is on).
 */
export function BackgroundPanel({
  settings,
  onSettings,
  seeThrough,
  status,
}: StepProps & { readonly seeThrough: boolean; readonly status: SubjectStatus }) {
  const { t } = useCore();
  const bySubject = settings.backgroundMethod === "subject";
  const on = settings.removeBackground && !seeThrough;
  return (
    <fieldset className="vq-photo__group" data-background={on ? status : "off"}>
      <Switch
        label={t("photo.bg.toggle")}
        checked={on}
        disabled={seeThrough}
        description={t(
          seeThrough ? "photo.bg.seeThrough" : bySubject ? "photo.bg.toggleDesc" : "photo.bg.toggleDescColor",
        )}
        onChange={(removeBackground) => onSettings((s) => ({ ...s, removeBackground }))}
      />
      {on && settings.subjectFallback && !bySubject && (
        <p className="vq-photo__note" role="status">
          {t("photo.bg.fallback")}
        </p>
      )}
      {on && bySubject && status === "none" && (
        <p className="vq-photo__note" role="status">
          {t("photo.bg.none")}
        </p>
      )}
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
