import { useCallback, useId, useMemo, useRef, useState } from "react";
import {
  DEFAULT_WEIGHT,
  defaultPreset,
  hasYarnWeight,
  kindRuns,
  newChartPattern,
  planChartSize,
  projectCraft,
  projectSizeGroup,
  type ChartSizeChoice,
  type PhotoProject,
  type ProjectKind,
  type StartKind,
} from "../../photo/project";
import type { Craft } from "../../base/vocabulary";
import { Button, PrimaryButton } from "../../shell/components";
import { useCore, useSettings } from "../../shell/core";
import { KindGlyph } from "./KindGlyph";
import { radioKeys, ChoiceOption, SizeSection, WeightSelect, aboutText } from "../chart-size";
import { ChartShape } from "./ChartShape";
import "./new-chart.css";

/** The project a list entry stands for: a cross-stitch fabric is the cross-stitch kind with its count. */
const projectOf = (kind: ProjectKind, weight: number): PhotoProject =>
  kind.craft === "crossStitch"
    ? { kindId: "crossStitch", weight, fabricCount: kind.fabricCount }
    : { kindId: kind.id, weight };

function firstKind(kinds: readonly ProjectKind[], lastCraft: Craft): ProjectKind {
  return kinds.find((k) => k.craft === lastCraft) ?? kinds[0];
}

interface NewChartScreenProps {
  readonly tabId: string;
  readonly kind: StartKind;
  readonly onBack: () => void;
  /** "Start from a photo instead", with the project and size chosen here. */
  readonly onPhoto: (project: PhotoProject, size: ChartSizeChoice) => void;
}

/**
 * The new-chart screen of one way in: what is being made (the kinds in
 * their runs, each with its glyph), how big (presets or typed sizes), the
 * yarn weight where one applies and the finished size, then Create, which
 * opens the new chart in this tab's place.
 */
export function NewChartScreen({ tabId, kind, onBack, onPhoto }: NewChartScreenProps) {
  const core = useCore();
  const { t } = core;
  const settings = useSettings();
  const units = settings.editor.units;
  const runs = useMemo(() => kindRuns(kind), [kind]);
  const all = runs.flatMap((run) => run.kinds);
  const [entry, setEntry] = useState(() => firstKind(all, settings.lastCraft));
  const [weight, setWeight] = useState(DEFAULT_WEIGHT);
  const project = projectOf(entry, weight);
  const [size, setSize] = useState<ChartSizeChoice>(() => ({
    kind: "preset",
    id: defaultPreset(projectSizeGroup(project)).id,
  }));
  const [valid, setValid] = useState(true);
  const creating = useRef(false);
  const ids = useId();
  const plan = planChartSize({ project, size, shapeLocked: true, imageW: 1, imageH: 1 });
  const craft = projectCraft(project);

  const chooseKind = (id: string) => {
    const next = all.find((k) => k.id === id) ?? entry;
    const group = projectSizeGroup(projectOf(next, weight));
    if (group !== projectSizeGroup(project)) setSize({ kind: "preset", id: defaultPreset(group).id });
    setEntry(next);
  };
  const onValid = useCallback((ok: boolean) => setValid(ok), []);

  const create = async () => {
    if (creating.current || !valid) return;
    creating.current = true;
    try {
      const pattern = newChartPattern({
        project,
        cols: plan.cols,
        rows: plan.rows,
        title: "",
        units,
        terms: settings.editor.terms,
      });
      core.settings.update((s) => (s.lastCraft === craft ? s : { ...s, lastCraft: craft }));
      await core.documents.createChart({ pattern, baseName: t("newChart.blankName") }, tabId);
    } finally {
      creating.current = false;
    }
  };

  return (
    <div className="vq-newchart">
      <nav className="vq-crumbs">
        <Button variant="link" icon="chevron-left" onClick={onBack} aria-label={t("newPattern.back")}>
          {t("start.nav.home")}
        </Button>
      </nav>
      <h1 className="vq-start__heading" tabIndex={-1} data-view-heading="">
        {t(`start.card.${kind}.title`)}
      </h1>
      <div className="vq-newchart__body">
        <div className="vq-newchart__choices">
          <section className="vq-newchart__section" aria-labelledby={`${ids}-what`}>
            <h2 id={`${ids}-what`} className="vq-newchart__question">
              {t(kind === "crossStitch" ? "newPattern.fabric" : "newPattern.what")}
            </h2>
            {runs.map((run, i) => (
              <div
                key={run.titleKey ?? i}
                role="radiogroup"
                aria-labelledby={run.titleKey ? `${ids}-run-${i}` : `${ids}-what`}
                className="vq-newchart__kinds"
                onKeyDown={radioKeys(
                  all.map((k) => k.id),
                  entry.id,
                  chooseKind,
                  (id) => `${ids}-kind-${id}`,
                )}
              >
                {run.titleKey && (
                  <h3 id={`${ids}-run-${i}`} className="vq-newchart__run">
                    {t(run.titleKey)}
                  </h3>
                )}
                {run.kinds.map((k) => (
                  <ChoiceOption
                    key={k.id}
                    id={`${ids}-kind-${k.id}`}
                    checked={k.id === entry.id}
                    onChoose={() => chooseKind(k.id)}
                    label={t(k.titleKey)}
                    glyph={<KindGlyph glyph={k.glyph} />}
                  >
                    {t(k.descKey)}
                  </ChoiceOption>
                ))}
              </div>
            ))}
          </section>
          <SizeSection
            t={t}
            project={project}
            size={size}
            plan={plan}
            units={units}
            onSize={setSize}
            onValid={onValid}
          />
          {hasYarnWeight(craft) && (
            <WeightSelect
              t={t}
              project={project}
              className="vq-newchart__field vq-newchart__weight"
              onWeight={setWeight}
            />
          )}
        </div>
        <aside className="vq-newchart__preview" aria-labelledby={`${ids}-yours`}>
          <h2 id={`${ids}-yours`} className="vq-newchart__question">
            {t("newPattern.yourChart")}
          </h2>
          <ChartShape cols={plan.cols} rows={plan.rows} widthIn={plan.widthIn} heightIn={plan.heightIn} />
          <p className="vq-newchart__cells" data-chart-size="">
            {t("newPattern.cells", { cols: plan.cols, rows: plan.rows, cellsPlural: t(`noun.cellsPlural.${craft}`) })}
          </p>
          <p className="vq-newchart__about">{aboutText(t, project, plan, units, t(entry.titleKey))}</p>
          <PrimaryButton size="lg" fullWidth disabled={!valid} onClick={() => void create()}>
            {t("newPattern.create")}
          </PrimaryButton>
          <Button variant="link" onClick={() => onPhoto(project, size)}>
            {t("newPattern.fromPhoto")}
          </Button>
        </aside>
      </div>
    </div>
  );
}
