import { Switch } from "../../shell/components";
import { useCore } from "../../shell/core";
import type { SubjectStatus } from "./subject-mask";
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
