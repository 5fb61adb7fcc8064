import { setInstructionSettingsCommand } from "../../instructions";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision } from "../view-kit/use-store";
import { canEdit } from "../gateway/editability";
import { performCommand } from "../gateway/run";
import { Tiles } from "./Tiles";
import { currentWorkIt, suggestedWorkIt, workItChoices, workItPatch, type WorkIt } from "./work-it";

const ICONS: Record<WorkIt, string> = { bottomUp: "arrow-up", topDown: "arrow-down", sideToSide: "arrow-left-right" };

const SHADES = ["var(--color-accent, #2d6cdf)", "var(--color-accent-soft, #dbe7ff)", "var(--color-ink-muted, #5c5c66)"];

/** A decorative sample of stitches: rounded cells in three alternating shades, drawn 1.4 times their size. */
function StitchSample({
  cols,
  rows,
  width,
  height,
}: {
  readonly cols: number;
  readonly rows: number;
  readonly width: number;
  readonly height: number;
}) {
  const w = cols * (width + 1) - 1;
  const h = rows * (height + 1) - 1;
  const cells = Array.from({ length: cols * rows }, (_, i) => ({ col: i % cols, row: Math.floor(i / cols) }));
  return (
    <svg width={w * 1.4} height={h * 1.4} viewBox={`0 0 ${w} ${h}`} aria-hidden="true" data-sample={`${cols}x${rows}`}>
      {cells.map(({ col, row }) => (
        <rect
          key={`${col}.${row}`}
          x={col * (width + 1)}
          y={row * (height + 1)}
          width={width}
          height={height}
          rx={1.5}
          fill={SHADES[(row + col) % 3]}
        />
      ))}
    </svg>
  );
}

/** The chart's direction with its edits: a choice is one undo step, allowed while tracking (the panels ask it there too). */
function useWorkIt() {
  const { core } = useEditor();
  useDocumentRevision(core.doc);
  const t = core.t;
  const chart = core.pattern;
  return {
    t,
    chart,
    editable: canEdit(core),
    current: currentWorkIt(chart),
    tiles: workItChoices(chart.craft).map((value) => ({ value, label: t(`workIt.${value}`), icon: ICONS[value] })),
    choose: (choice: WorkIt) =>
      performCommand(core, setInstructionSettingsCommand(workItPatch(choice, chart.craft)), t("workIt.history.chose"), {
        allowWhileTracking: true,
      }),
    turn: (on: boolean) =>
      performCommand(core, setInstructionSettingsCommand({ stitchesTurned: on }), t("workIt.history.turned"), {
        allowWhileTracking: true,
      }),
  };
}

/** "How will you work this?": asked once on charts that can be worked side to side, before their rows show. */
export function WorkItQuestion() {
  const { t, chart, editable, current, tiles, choose, turn } = useWorkIt();
  return (
    <div className="vqe-workit" role="group" aria-labelledby="vqe-workit-title">
      <h3 id="vqe-workit-title">{t("workIt.title")}</h3>
      <p>{t("workIt.lede")}</p>
      <Tiles
        label={t("workIt.label")}
        tiles={tiles}
        value={current}
        suggested={suggestedWorkIt(chart)}
        disabled={!editable}
        onChoose={choose}
        suggestedLabel={t("workIt.suggested")}
      />
      <p className="vqe-panel__note">{t("workIt.note")}</p>
      {current === "sideToSide" ? (
        <>
          <p>{t("workIt.turnedQuestion")}</p>
          <Tiles
            label={t("workIt.turnedGroup")}
            tiles={[
              {
                value: true,
                label: t("workIt.turnedYes"),
                badge: t("workIt.recommended"),
                picture: <StitchSample cols={4} rows={2} width={6} height={10} />,
              },
              {
                value: false,
                label: t("workIt.turnedNo"),
                picture: <StitchSample cols={3} rows={3} width={9} height={6} />,
              },
            ]}
            value={chart.instructions.stitchesTurned ?? null}
            suggested={true}
            disabled={!editable}
            onChoose={turn}
          />
        </>
      ) : null}
    </div>
  );
}

/** "Work it" once answered: the same choice beside the rows, disabled when the chart cannot be edited. */
export function WorkItControl() {
  const { t, chart, editable, current, tiles, choose } = useWorkIt();
  return (
    <div className="vqe-workit" role="group" aria-labelledby="vqe-workit-label">
      <span id="vqe-workit-label" className="vqe-opt-label">
        {t("workIt.label")}
      </span>
      <Tiles
        label={t("workIt.label")}
        tiles={tiles}
        value={current}
        suggested={suggestedWorkIt(chart)}
        disabled={!editable}
        onChoose={choose}
      />
      {current === "sideToSide" ? <p className="vqe-panel__note">{t("workIt.sideHint")}</p> : null}
    </div>
  );
}
