import { useId } from "react";
import { projectCraft } from "../../photo";
import { Button, Disclosure, SegmentedControl, Slider, Switch } from "../components";
import { useCore } from "../frame/core-context";
import { radioKeys } from "../start/radio-keys";
import { ChoiceOption } from "../start/SizeSection";
import { isWholeCrop } from "./crop";
import { MAX_COLORS, MIN_COLORS, chooseCrop, cropChoice, rotated, withColors, type CropChoice, type PhotoSettings } from "./state";

interface StepProps {
  readonly settings: PhotoSettings;
  readonly onSettings: (change: (s: PhotoSettings) => PhotoSettings) => void;
}

/** "How much of the picture?": all of it or a framed part, the quarter turn, and the light. */
export function CropStep({ settings, onSettings, big }: StepProps & { readonly big: boolean }) {
  const { t } = useCore();
  const id = useId();
  const choice = cropChoice(settings);
  const choices: readonly CropChoice[] = ["all", "part"];
  const choose = (c: string) => onSettings((s) => chooseCrop(s, c as CropChoice));
  return (
    <>
      <fieldset className="vq-photo__group">
        <legend className="vq-photo__question">{t("photo.use.question")}</legend>
        <div role="radiogroup" aria-label={t("photo.use.question")} className="vq-photo__choices" onKeyDown={radioKeys(choices, choice, choose, (c) => `${id}-${c}`)}>
          {choices.map((c) => (
            <ChoiceOption key={c} id={`${id}-${c}`} checked={choice === c} onChoose={() => choose(c)} label={t(`photo.use.${c}`)}>
              {t(c === "all" ? "photo.use.allNoteFrame" : "photo.use.partNote")}
            </ChoiceOption>
          ))}
        </div>
        <div className="vq-photo__row">
          <Button icon="rotate-cw" onClick={() => onSettings(rotated)}>
            {t("photo.crop.rotate")}
          </Button>
          {!isWholeCrop(settings.crop) && (
            <Button variant="link" onClick={() => onSettings((s) => chooseCrop(s, "all"))}>
              {t("photo.crop.whole")}
            </Button>
          )}
        </div>
      </fieldset>
      {big && <p className="vq-photo__note">{t("photo.bigPhoto")}</p>}
      <fieldset className="vq-photo__group">
        <Slider label={t("photo.tone.brightness")} min={-100} max={100} value={settings.brightness} field onChange={(brightness) => onSettings((s) => ({ ...s, brightness }))} />
        <Slider label={t("photo.tone.contrast")} min={-100} max={100} value={settings.contrast} field onChange={(contrast) => onSettings((s) => ({ ...s, contrast }))} />
        <Button
          variant="link"
          aria-label={t("photo.tone.resetLabel")}
          disabled={settings.brightness === 0 && settings.contrast === 0}
          onClick={() => onSettings((s) => ({ ...s, brightness: 0, contrast: 0 }))}
        >
          {t("photo.tone.reset")}
        </Button>
      </fieldset>
    </>
  );
}

/** "How many colors?": the count with its recommendation, tidying, and blending under More options. */
/**
 * The colour step. The slider's marker is the count an embroidery design is
 * sewn in (`designColors`) when the source is one, else the preview's
 * recommendation.
 */
export function ColorsStep({ settings, onSettings, recommended, designColors }: StepProps & { readonly recommended?: number; readonly designColors?: number }) {
  const { t } = useCore();
  const cellsPlural = t(`noun.cellsPlural.${projectCraft(settings.project)}`);
  const marker =
    designColors !== undefined
      ? { value: designColors, label: t("embroidery.colors.marker", { n: designColors }) }
      : recommended !== undefined && recommended <= MAX_COLORS
        ? { value: recommended, label: t("photo.colors.recommended", { n: recommended }) }
        : undefined;
  return (
    <fieldset className="vq-photo__group">
      <legend className="vq-photo__question">{t("photo.colors.question")}</legend>
      <Slider
        label={t("photo.colors.question")}
        min={MIN_COLORS}
        max={MAX_COLORS}
        value={Math.min(settings.colors, MAX_COLORS)}
        valueText={t("photo.colors.count", { count: settings.colors })}
        marker={marker}
        field
        onChange={(n) => onSettings((s) => withColors(s, n))}
      />
      <Switch
        label={t("photo.colors.tidyShort", { cellsPlural })}
        description={t("photo.colors.tidyDesc", { cellsPlural })}
        checked={settings.tidy}
        onChange={(tidy) => onSettings((s) => ({ ...s, tidy }))}
      />
      <Disclosure title={t("photo.moreOptions")}>
        <Switch label={t("photo.opt.dither")} checked={settings.dither} onChange={(dither) => onSettings((s) => ({ ...s, dither }))} />
        {settings.dither && (
          <Slider
            label={t("photo.opt.ditherStrength")}
            min={10}
            max={100}
            unit="%"
            value={settings.ditherStrength}
            onChange={(ditherStrength) => onSettings((s) => ({ ...s, ditherStrength }))}
          />
        )}
        {settings.tidy && (
          <SegmentedControl
            label={t("photo.opt.tidySize")}
            options={(["1", "2", "3"] as const).map((v) => ({ value: v, label: v }))}
            value={String(settings.tidySize) as "1" | "2" | "3"}
            onChange={(v) => onSettings((s) => ({ ...s, tidySize: Number(v) as 1 | 2 | 3 }))}
          />
        )}
      </Disclosure>
    </fieldset>
  );
}
