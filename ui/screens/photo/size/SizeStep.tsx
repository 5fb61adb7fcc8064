import { useEffect, useId, useRef, useState } from "react";
import type { Units } from "../../../document";
import {
  PROJECT_KINDS,
  SIZE_PRESETS,
  hasYarnWeight,
  projectCraft,
  projectKind,
  projectSizeGroup,
  type ChartSizePlan,
} from "../../../photo";
import { Button, Disclosure, IconButton, SegmentedControl } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import {
  radioKeys,
  ChoiceOption,
  PresetOptions,
  WeightSelect,
  checkSide,
  sideText,
  unitText,
  type SizeUnit,
} from "../../chart-size";
import { NamedControl } from "../kit/NamedControl";
import { PORTRAIT_KINDS, withPortrait } from "../settings/portrait";
import { chooseSize, commitSide, isLinked, setLinked, withKind, withWeight, type SizeSide } from "./size";
import type { PhotoSettings } from "../settings/state";
import "./size-step.css";

interface SizeStepProps {
  readonly settings: PhotoSettings;
  readonly onSettings: (change: (s: PhotoSettings) => PhotoSettings) => void;
  readonly plan: ChartSizePlan;
  readonly units: Units;
}

const SIDES: readonly SizeSide[] = ["cols", "rows"];

/**
 * "How big should it be?": the project, its group's presets, or Custom: a
 * width and a length typed as cells or as the finished size, linked (the
 * other side follows the picture's shape) or both fixed; the yarn weight
 * under More options. A portrait asks "Craft and size" instead: the craft
 * as a row of buttons, or the size with the presets under a disclosure
 * and a preset's finished width and length.
 */
export function SizeStep({ settings, onSettings, plan, units }: SizeStepProps) {
  const { t } = useCore();
  const id = useId();
  const { project, size, sizeUnit: unit } = settings;
  const craft = projectCraft(project);
  const { presets } = SIZE_PRESETS[projectSizeGroup(project)];
  const entries = [...presets.map((p) => p.id), "custom"];
  const current = size.kind === "preset" ? size.id : "custom";
  const custom = size.kind === "custom";
  const linked = isLinked(size);
  const widthField = useRef<HTMLInputElement>(null);
  const [focusWidth, setFocusWidth] = useState(false);
  const presetsBox = useRef<HTMLDivElement>(null);
  const [focusSummary, setFocusSummary] = useState(false);
  const portrait = settings.portrait;
  const presetsOpen = portrait?.sizeSection === "size" && portrait.presetsOpen;

  // The fields follow the plan, except the one being typed in and the one last typed.
  const shown = {
    cols: sideText(plan.wantCols, unit, true, project, units),
    rows: sideText(plan.wantRows, unit, false, project, units),
  };
  const [texts, setTexts] = useState({ cols: custom ? shown.cols : "100", rows: custom ? shown.rows : "" });
  const [focused, setFocused] = useState<SizeSide | null>(null);
  const [lastEdited, setLastEdited] = useState<SizeSide | null>(null);
  const keep = (side: SizeSide) => side === focused || side === lastEdited;
  useEffect(() => {
    if (custom)
      setTexts((typed) => ({
        cols: keep("cols") ? typed.cols : shown.cols,
        rows: keep("rows") ? typed.rows : shown.rows,
      }));
    // The shown texts stand for the plan, the unit and the project.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [custom, shown.cols, shown.rows, focused, lastEdited]);
  useEffect(() => {
    if (!focusWidth || !widthField.current) return;
    setFocusWidth(false);
    widthField.current.scrollIntoView({ block: "nearest" });
    widthField.current.focus();
    widthField.current.select();
  }, [focusWidth]);
  useEffect(() => {
    if (!focusSummary) return;
    setFocusSummary(false);
    presetsBox.current?.querySelector<HTMLElement>("button[aria-expanded]")?.focus();
  }, [focusSummary]);

  const check = (side: SizeSide) => checkSide(texts[side], unit, side === "cols", project, units);
  // Custom chosen by a click (or, in a portrait, by any means) takes the focus to its width.
  const choose = (entry: string, pointer: boolean) => {
    const typed = check("cols");
    setLastEdited(null);
    onSettings((s) => withPortrait(chooseSize(s, entry, typed.ok ? typed.cells : undefined), { presetsOpen: false }));
    if (entry === "custom" && (pointer || portrait)) setFocusWidth(true);
    // A portrait's presets close once a size is chosen; the focus goes back to their summary.
    else if (portrait) setFocusSummary(true);
  };
  const commit = (side: SizeSide) => {
    setFocused(null);
    const typed = check(side);
    if (!typed.ok) {
      setTexts((all) => ({ ...all, [side]: shown[side] }));
      if (lastEdited === side) setLastEdited(null);
      return;
    }
    setLastEdited(side);
    onSettings((s) => commitSide(s, plan, side, typed.cells));
  };
  const relink = () => {
    setLastEdited(null);
    onSettings((s) => setLinked(s, plan, !linked));
  };
  const chooseUnit = (next: string) => {
    setLastEdited(null);
    onSettings((s) => ({ ...s, sizeUnit: next as SizeUnit }));
  };
  const unitLabel = unit === "count" ? t(`noun.cellsPlural.${craft}`) : unitText(t, units);
  const linkLabel = t(linked ? "photo.custom.linked" : "photo.custom.unlinked");

  const projectField = (
    <label className="vq-photo__field">
      <span>{t("photo.size.project")}</span>
      <select value={project.kindId} onChange={(e) => onSettings((s) => withKind(s, e.target.value))}>
        {PROJECT_KINDS.map((k) => (
          <option key={k.id} value={k.id}>
            {t(k.titleKey)}
          </option>
        ))}
      </select>
    </label>
  );
  const sizeChoices = (
    <div
      role="radiogroup"
      aria-label={t(portrait ? "portrait.presets" : "photo.size.question")}
      className="vq-photo__choices"
      onKeyDown={radioKeys(
        entries,
        current,
        (e) => choose(e, false),
        (e) => `${id}-${e}`,
      )}
    >
      <PresetOptions
        t={t}
        presets={presets}
        current={current}
        units={units}
        idFor={(e) => `${id}-${e}`}
        onChoose={(e) => choose(e, true)}
      />
      <ChoiceOption
        id={`${id}-custom`}
        checked={custom}
        onChoose={() => choose("custom", true)}
        label={t("newPattern.size.custom")}
      >
        {t("newPattern.size.any")}
      </ChoiceOption>
    </div>
  );
  const customFields = custom && (
    <div className="vq-photo__custom">
      <SegmentedControl
        label={t("photo.custom.unit")}
        value={unit}
        onChange={chooseUnit}
        options={[
          { value: "count", label: t(`noun.cellsPlural.${craft}`) },
          { value: "finished", label: unitText(t, units) },
        ]}
      />
      <div className="vq-photo__sides">
        {SIDES.map((side) => (
          <div key={side} className="vq-photo__side">
            {side === "rows" && (
              <IconButton
                icon={linked ? "lock" : "lock-open"}
                label={linkLabel}
                pressed={linked}
                size="sm"
                onClick={relink}
              />
            )}
            <label className="vq-photo__field">
              <span>{t(side === "cols" ? "size.custom.width" : "photo.custom.length")}</span>
              <input
                ref={side === "cols" ? widthField : undefined}
                inputMode={unit === "count" ? "numeric" : "decimal"}
                value={texts[side]}
                aria-invalid={!check(side).ok}
                onFocus={() => setFocused(side)}
                onChange={(e) => setTexts((all) => ({ ...all, [side]: e.target.value }))}
                onBlur={() => commit(side)}
                onKeyDown={(e) => e.key === "Enter" && commit(side)}
              />
            </label>
          </div>
        ))}
        <span className="vq-photo__unit">{unitLabel}</span>
      </div>
      {!presetsOpen && (
        <span className="vq-photo__note">{t(linked ? "photo.custom.linkedNote" : "photo.custom.freeNote")}</span>
      )}
    </div>
  );
  const moreOptions = hasYarnWeight(craft) && !presetsOpen && (
    <Disclosure title={t("photo.moreOptions")}>
      <WeightSelect
        t={t}
        project={project}
        className="vq-photo__field"
        onWeight={(weight) => onSettings((s) => withWeight(s, weight))}
      />
    </Disclosure>
  );

  if (portrait)
    return (
      <fieldset className="vq-photo__group">
        <NamedControl label={t("portrait.setup")}>
          <SegmentedControl
            label={t("portrait.setup")}
            options={[
              { value: "craft", label: t("photo.size.project") },
              { value: "size", label: t("portrait.size") },
            ]}
            value={portrait.sizeSection}
            onChange={(sizeSection) => onSettings((s) => withPortrait(s, { sizeSection }))}
          />
        </NamedControl>
        {portrait.sizeSection === "craft" ? (
          <div className="vq-photo__row" data-portrait-kinds="">
            {PORTRAIT_KINDS.map((kindId) => (
              <Button
                key={kindId}
                className="vq-photo__pick"
                active={project.kindId === kindId}
                onClick={() => onSettings((s) => withKind(s, kindId))}
              >
                {t(projectKind(kindId).titleKey)}
              </Button>
            ))}
          </div>
        ) : (
          <>
            <div ref={presetsBox}>
              <Disclosure
                title={t("portrait.presets")}
                open={presetsOpen}
                onToggle={(open) => onSettings((s) => withPortrait(s, { presetsOpen: open }))}
              >
                {sizeChoices}
              </Disclosure>
            </div>
            {customFields}
            {!custom && (
              <div className="vq-photo__sides" data-preset-size="">
                {SIDES.map((side) => (
                  <span key={side} className="vq-photo__field">
                    <span>{t(side === "cols" ? "size.custom.width" : "photo.custom.length")}</span>
                    <strong>
                      {sideText(side === "cols" ? plan.cols : plan.rows, "finished", side === "cols", project, units)}{" "}
                      {unitText(t, units)}
                    </strong>
                  </span>
                ))}
              </div>
            )}
            {moreOptions}
          </>
        )}
      </fieldset>
    );
  return (
    <fieldset className="vq-photo__group">
      <legend className="vq-photo__question">{t("photo.size.question")}</legend>
      {projectField}
      {sizeChoices}
      {customFields}
      {moreOptions}
    </fieldset>
  );
}
