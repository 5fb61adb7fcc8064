import type { Rgb } from "../../../base/vocabulary";
import { noStitchAvailable } from "../../../document";
import { projectCraft } from "../../../photo";
import { SegmentedControl } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import {
  CUSTOM_FILL,
  FILL_COLORS,
  FILL_IDS,
  PHOTO_FILL,
  backgroundFillOf,
  type BackgroundBecomes,
} from "../settings/background-fill";
import { CustomChip, CustomColor, Swatch } from "../kit/ColorChips";
import { NamedControl } from "../kit/NamedControl";
import type { StepProps } from "../kit/StepControls";

export interface BackgroundFillProps extends StepProps {
  /** The question's text keys: "photo.bg.becomes" or "pick.around", with ".nothing" and ".color". */
  readonly question: "photo.bg.becomes" | "pick.around";
  /** The photo's own background colour, which "From the photo" offers. */
  readonly photoBackground: Rgb | null;
  /** Colours are matched to yarn: the fill is too. */
  readonly yarnMatching: boolean;
}

/**
 * What the background becomes: nothing (with what that means for the
 * craft), or a fill colour from the chips, the photo or "Use Hex or RGB…".
 */
export function BackgroundFill({ settings, onSettings, question, photoBackground, yarnMatching }: BackgroundFillProps) {
  const { t } = useCore();
  const ids = photoBackground ? [...FILL_IDS, PHOTO_FILL] : FILL_IDS;
  const fill = backgroundFillOf(settings, photoBackground);
  const name =
    settings.fillId === CUSTOM_FILL
      ? settings.customFill
      : t(
          settings.fillId === PHOTO_FILL && photoBackground
            ? "photo.bg.fill.photoName"
            : `photo.bg.fill.${ids.includes(settings.fillId) ? settings.fillId : "cream"}`,
        );
  const marked = noStitchAvailable(projectCraft(settings.project));
  return (
    <>
      <NamedControl label={t(question)}>
        <SegmentedControl
          label={t(question)}
          options={[
            { value: "nothing", label: t(`${question}.nothing`) },
            { value: "color", label: t(`${question}.color`) },
          ]}
          value={settings.backgroundBecomes}
          onChange={(backgroundBecomes: BackgroundBecomes) => onSettings((s) => ({ ...s, backgroundBecomes }))}
        />
      </NamedControl>
      {fill ? (
        <div className="vq-photo__field" role="group" aria-label={t(`${question}.color`)}>
          <div className="vq-lineswatches">
            {ids.map((id) => (
              <Swatch
                key={id}
                rgb={id === PHOTO_FILL && photoBackground ? photoBackground : FILL_COLORS[id]}
                name={t(`photo.bg.fill.${id}`)}
                pressed={settings.fillId === id}
                onPress={() => onSettings((s) => ({ ...s, fillId: id }))}
              />
            ))}
            {settings.fillId === CUSTOM_FILL && <CustomChip rgb={fill} name={settings.customFill} />}
          </div>
          <CustomColor
            value={settings.customFill}
            onValue={(customFill) => onSettings((s) => ({ ...s, fillId: CUSTOM_FILL, customFill }))}
          />
          <p className="vq-photo__note">
            {t("photo.bg.colorNote", { name })}
            {yarnMatching && ` ${t("photo.bg.fill.yarnNote")}`}
          </p>
        </div>
      ) : (
        <p className="vq-photo__note">{t(marked ? "photo.bg.nothingNote.marked" : "photo.bg.nothingNote")}</p>
      )}
    </>
  );
}
