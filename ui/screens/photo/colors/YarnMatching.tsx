import { useEffect, useRef } from "react";
import type { YarnLine } from "../../../document/yarn-library";
import { hasYarnWeight, projectCraft, type ColorCatalog, type ConversionResult } from "../../../photo";
import { Button, IconButton, Switch } from "../../../shell/components";
import { useCore, useLayout } from "../../../shell/core";
import { withWeight } from "../size/size";
import type { StashMatchView } from "./stash";
import { StashBlocks } from "./StashBlocks";
import { StashField } from "./StashTop";
import type { StepProps } from "../kit/StepControls";
import { linesMatching, weightMismatches, yarnNotes, yarnToggled, type YarnNote } from "./yarn";
import "./yarn.css";

export interface YarnMatchingProps extends StepProps {
  /** The chosen lines that exist in the library. */
  readonly lines: readonly YarnLine[];
  readonly catalog: ColorCatalog | null;
  readonly chart: ConversionResult | null;
  /** The colour count the run asks for. */
  readonly asked: number;
  /** Matching to the user's stash, where it is offered. */
  readonly stash?: StashMatching | null;
}

export interface StashMatching {
  /** Stash mode: "Yarn I have" is in effect. */
  readonly mode: boolean;
  readonly view: StashMatchView;
  readonly bitLeftPercent: number;
  readonly onManage: () => void;
}

/**
 * "Match to real yarn" on the colours step: the switch, the chosen lines
 * (one field, or one per line with Remove) and Add another line, the
 * weight mismatch with Size it for, and the matching's notes. The fields
 * open the picker, which the screen shows beside the controls.
 */
export function YarnMatching({ settings, onSettings, lines, catalog, chart, asked, stash }: YarnMatchingProps) {
  const { t } = useCore();
  const { layout } = useLayout();
  const { yarn } = settings;
  const box = useRef<HTMLDivElement>(null);
  // The picker closed: focus goes back to the yarn field (the switch when no line is left).
  const wasOpen = useRef(yarn.pickerOpen);
  useEffect(() => {
    if (wasOpen.current && !yarn.pickerOpen)
      (
        box.current?.querySelector<HTMLElement>(".vq-yarnmatch__field") ??
        box.current?.querySelector<HTMLElement>("[role=switch]")
      )?.focus();
    wasOpen.current = yarn.pickerOpen;
  }, [yarn.pickerOpen]);
  const open = () => onSettings((s) => ({ ...s, yarn: { ...s.yarn, on: true, pickerOpen: true } }));
  const shades = (line: YarnLine) =>
    layout === "regular" ? t("photo.yarn.shades", { count: line.currentCount }) : String(line.currentCount);
  const fieldTitle = (line: YarnLine) =>
    t("photo.yarn.fieldTitle", { line: line.fullName, shades: t("photo.yarn.shades", { count: line.currentCount }) });
  const inStash = stash?.mode === true;
  const linesOn = linesMatching(lines, yarn);
  const matching = linesOn || inStash;
  const weightWord = (n: number) =>
    t("photo.yarn.weightWordN", { word: t(`newPattern.weightWord.${n}`), n: String(n) });
  const setYarn = (change: Partial<typeof yarn>) => onSettings((s) => ({ ...s, yarn: { ...s.yarn, ...change } }));
  const craft = projectCraft(settings.project);
  return (
    <div className="vq-yarnmatch" ref={box}>
      <Switch
        label={t("photo.yarn.toggle")}
        description={t("photo.yarn.toggleDesc")}
        checked={yarn.on}
        onChange={(on) => onSettings((s) => ({ ...s, yarn: yarnToggled(s.yarn, on, lines.length) }))}
      />
      {matching && (
        <div className="vq-yarnmatch__lines">
          {inStash && (
            <StashField
              t={t}
              only={lines.length === 0}
              count={
                layout === "regular" ? t("photo.yarn.shades", { count: stash.view.usable }) : String(stash.view.usable)
              }
              onOpen={open}
              onRemove={() => setYarn({ stash: false })}
            />
          )}
          {lines.length === 0 ? null : lines.length === 1 ? (
            <button type="button" className="vq-yarnmatch__field" title={fieldTitle(lines[0])} onClick={open}>
              <span className="vq-yarnmatch__name">{lines[0].fullName}</span>
              <span className="vq-yarnmatch__count">{shades(lines[0])}</span>
            </button>
          ) : (
            lines.map((line) => (
              <div key={line.id} className="vq-yarnmatch__row">
                <button type="button" className="vq-yarnmatch__field" title={fieldTitle(line)} onClick={open}>
                  <span className="vq-yarnmatch__name">{line.fullName}</span>
                  <span className="vq-yarnmatch__count">{shades(line)}</span>
                </button>
                <IconButton
                  icon="x"
                  size="sm"
                  label={t("photo.yarn.remove", { line: line.fullName })}
                  onClick={() =>
                    onSettings((s) => ({
                      ...s,
                      yarn: { ...s.yarn, lineIds: s.yarn.lineIds.filter((id) => id !== line.id) },
                    }))
                  }
                />
              </div>
            ))
          )}
          <Button variant="link" icon="plus" onClick={open}>
            {t("photo.yarn.addLine")}
          </Button>
        </div>
      )}
      {inStash && lines.length > 0 && (
        <p className="vq-photo__note">
          {t("stash.wizard.firstThen", { line: lines.map((line) => line.fullName).join(", ") })}
        </p>
      )}
      {inStash && (
        <StashBlocks
          t={t}
          view={stash.view}
          withLines={lines.length > 0}
          anyWeight={yarn.anyWeight}
          closestKept={yarn.closestKept}
          weight={t(`newPattern.weightWord.${settings.project.weight}`)}
          projectWeight={weightWord(settings.project.weight)}
          weightName={(n) => t(`newPattern.weightName.${n}`)}
          craft={hasYarnWeight(craft) ? t(`craft.${craft}.short`) : null}
          bitLeftPercent={stash.bitLeftPercent}
          onManage={stash.onManage}
          onUseAnyway={() => setYarn({ anyWeight: true })}
          onFillGaps={open}
          onKeepClosest={() => setYarn({ closestKept: true })}
        />
      )}
      {linesOn &&
        weightMismatches(lines, settings.project).map((line) => (
          <div key={line.id} className="vq-yarnmatch__mismatch" role="note">
            <p>
              {t("photo.yarn.mismatch", {
                line: line.fullName,
                weight: t(`newPattern.weightName.${line.weight}`),
                projectWeight: weightWord(settings.project.weight),
              })}
            </p>
            <Button size="sm" onClick={() => onSettings((s) => withWeight(s, line.weight))}>
              {t("photo.yarn.sizeFor", { weight: t(`newPattern.weightName.${line.weight}`) })}
            </Button>
          </div>
        ))}
      {matching &&
        yarnNotes(
          lines,
          catalog,
          inStash ? (stash.view.chart ?? chart) : chart,
          asked,
          settings.pixelArt,
          inStash ? (stash.view.match?.merged ?? 0) : undefined,
        ).map((note) => (
          <p key={note.key} className="vq-photo__note">
            {t(note.key, noteValues(note))}
          </p>
        ))}
    </div>
  );
}

function noteValues(note: YarnNote): Record<string, string | number> {
  const { key: _key, ...values } = note;
  return values;
}
