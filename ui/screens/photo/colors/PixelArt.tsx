import { projectCraft } from "../../../photo";
import { Button, IconButton, Switch } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import { ColorCountSlider } from "./ColorCountSlider";
import { matchesExactly, withPixelArt } from "../settings/state";
import { YarnMatching, type YarnMatchingProps } from "./YarnMatching";
import type { StepProps } from "../kit/StepControls";

/** "This looks like pixel art": an offer to match every pixel, until taken or closed. */
export function PixelArtSuggestion({ settings, onSettings }: StepProps) {
  const { t } = useCore();
  const cell = t(`noun.cell.${projectCraft(settings.project)}`);
  return (
    <section className="vq-photo__notice vq-photo__suggestion" role="note" aria-label={t("photo.pixelArt.title")}>
      <p>{t("photo.pixelArt.suggest", { cell })}</p>
      <div className="vq-photo__row">
        <Button onClick={() => onSettings((s) => withPixelArt(s, true))}>{t("photo.pixelArt.yes")}</Button>
        <IconButton
          icon="x"
          size="sm"
          label={t("action.close")}
          onClick={() => onSettings((s) => ({ ...s, pixelArtDismissed: true }))}
        />
      </div>
    </section>
  );
}

/** "Match every pixel exactly", in the colour step's More options. */
export function MatchPixelsSwitch({ settings, onSettings }: StepProps) {
  const { t } = useCore();
  return (
    <Switch
      label={t("photo.opt.matchPixels")}
      checked={settings.pixelArt}
      onChange={(on) => onSettings((s) => withPixelArt(s, on))}
    />
  );
}

/** The size step of pixel art: the size is the picture's own, one cell a pixel; a size can be chosen instead. */
export function PixelArtSize({ settings, onSettings }: StepProps) {
  const { t } = useCore();
  return (
    <fieldset className="vq-photo__group">
      <legend className="vq-photo__question">{t("photo.size.question")}</legend>
      <p className="vq-photo__note">
        {t("photo.size.onePerPixel", { cell: t(`noun.cell.${projectCraft(settings.project)}`) })}
      </p>
      <Button onClick={() => onSettings((s) => withPixelArt(s, false))}>{t("photo.pixelArt.useSize")}</Button>
    </fieldset>
  );
}

/**
 * The colour step of pixel art: with few enough colours every one is kept
 * (`colors`, the preview's count or, before one, the picture's); with more,
 * the count is chosen as for a photograph.
 */
export function PixelArtColors({
  settings,
  onSettings,
  distinctColors,
  colors,
  yarn,
}: StepProps & {
  readonly distinctColors: number;
  readonly colors?: number;
  /** Matching to real yarn, where it is offered. */
  readonly yarn?: YarnMatchingProps | null;
}) {
  const { t } = useCore();
  const exactKey = yarn?.catalog ? "photo.yarn.exact" : "photo.colors.exact";
  return (
    <fieldset className="vq-photo__group">
      <legend className="vq-photo__question">{t("photo.colors.question")}</legend>
      {matchesExactly(settings, distinctColors) ? (
        <p className="vq-photo__note">{t(exactKey, { count: colors ?? distinctColors })}</p>
      ) : (
        <ColorCountSlider settings={settings} onSettings={onSettings} />
      )}
      {yarn && <YarnMatching {...yarn} />}
      <MatchPixelsSwitch settings={settings} onSettings={onSettings} />
    </fieldset>
  );
}
