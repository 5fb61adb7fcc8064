import { useEffect, useId, useState } from "react";
import type { Units } from "../../document";
import { PROJECT_KINDS, SIZE_PRESETS, checkCellCount, defaultPreset, projectCraft, projectSizeGroup, type ChartSizePlan, type PhotoProject } from "../../photo";
import { Disclosure, SegmentedControl, Slider, Switch } from "../components";
import { useCore } from "../frame/core-context";
import { radioKeys } from "../start/radio-keys";
import { ChoiceOption } from "../start/SizeSection";
import { displayLength, formatLength, unitText } from "../start/size-texts";
import { ColorCountSlider } from "./ColorCountSlider";
import { MatchPixelsSwitch } from "./PixelArt";
import { MAX_COLORS, type PhotoSettings } from "./state";

export interface StepProps {
  readonly settings: PhotoSettings;
  readonly onSettings: (change: (s: PhotoSettings) => PhotoSettings) => void;
}

/** "How big should it be?": the project, its group's presets, or a typed number of columns whose rows follow the picture. */
export function SizeStep({ settings, onSettings, plan, units }: StepProps & { readonly plan: ChartSizePlan; readonly units: Units }) {
  const { t } = useCore();
  const id = useId();
  const { project, size } = settings;
  const { presets } = SIZE_PRESETS[projectSizeGroup(project)];
  const entries = [...presets.map((p) => p.id), "custom"];
  const current = size.kind === "preset" ? size.id : "custom";
  const [colsText, setColsText] = useState(String(size.kind === "custom" ? size.cols : 100));
  const [editing, setEditing] = useState(false);
  useEffect(() => {
    if (!editing && size.kind === "custom") setColsText(String(plan.wantCols));
  }, [editing, size.kind, plan.wantCols]);

  const choose = (entry: string) =>
    onSettings((s) => {
      if (entry !== "custom") return { ...s, size: { kind: "preset", id: entry } };
      const typed = checkCellCount(colsText);
      return { ...s, size: { kind: "custom", cols: typed.ok ? typed.value : 100 } };
    });
  const commit = () => {
    setEditing(false);
    const typed = checkCellCount(colsText);
    if (typed.ok) onSettings((s) => ({ ...s, size: { kind: "custom", cols: typed.value } }));
    else setColsText(String(plan.wantCols));
  };
  const chooseKind = (kindId: string) =>
    onSettings((s) => {
      const next: PhotoProject = { kindId, weight: s.project.weight };
      const sameGroup = projectSizeGroup(next) === projectSizeGroup(s.project);
      return { ...s, project: next, size: sameGroup ? s.size : { kind: "preset", id: defaultPreset(projectSizeGroup(next)).id } };
    });

  return (
    <fieldset className="vq-photo__group">
      <legend className="vq-photo__question">{t("photo.size.question")}</legend>
      <label className="vq-photo__field">
        <span>{t("photo.size.project")}</span>
        <select value={project.kindId} onChange={(e) => chooseKind(e.target.value)}>
          {PROJECT_KINDS.map((k) => (
            <option key={k.id} value={k.id}>
              {t(k.titleKey)}
            </option>
          ))}
        </select>
      </label>
      <div role="radiogroup" aria-label={t("photo.size.question")} className="vq-photo__choices" onKeyDown={radioKeys(entries, current, choose, (e) => `${id}-${e}`)}>
        {presets.map((p) => (
          <ChoiceOption key={p.id} id={`${id}-${p.id}`} checked={current === p.id} onChoose={() => choose(p.id)} label={t(p.labelKey)}>
            {t("newPattern.size.value", {
              width: formatLength(displayLength(p.widthIn, units)),
              height: formatLength(displayLength(p.heightIn, units)),
              unit: unitText(t, units),
            })}
          </ChoiceOption>
        ))}
        <ChoiceOption id={`${id}-custom`} checked={current === "custom"} onChoose={() => choose("custom")} label={t("newPattern.size.custom")}>
          {t("newPattern.size.any")}
        </ChoiceOption>
      </div>
      {size.kind === "custom" && (
        <label className="vq-photo__field">
          <span>{t("photo.custom.cols")}</span>
          <input
            inputMode="numeric"
            value={colsText}
            aria-invalid={!checkCellCount(colsText).ok}
            onFocus={() => setEditing(true)}
            onChange={(e) => setColsText(e.target.value)}
            onBlur={commit}
            onKeyDown={(e) => e.key === "Enter" && commit()}
          />
          <span className="vq-photo__note">{t("photo.custom.linkedNote")}</span>
        </label>
      )}
    </fieldset>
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
      <ColorCountSlider settings={settings} onSettings={onSettings} marker={marker} />
      <Switch
        label={t("photo.colors.tidyShort", { cellsPlural })}
        description={t("photo.colors.tidyDesc", { cellsPlural })}
        checked={settings.tidy}
        onChange={(tidy) => onSettings((s) => ({ ...s, tidy }))}
      />
      <Disclosure title={t("photo.moreOptions")}>
        <MatchPixelsSwitch settings={settings} onSettings={onSettings} />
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
