import { type KeyboardEvent } from "react";
import { setInstructionSettingsCommand } from "../../instructions";
import { Icon } from "../../shell/components";
import { useEditor } from "../component/context";
import { useDocumentRevision } from "../component/use-store";
import { canEdit } from "../gateway/editability";
import { performCommand } from "../gateway/run";
import { currentWorkIt, suggestedWorkIt, workItChoices, workItPatch, type WorkIt } from "./work-it";

const ICONS: Record<WorkIt, string> = { bottomUp: "arrow-up", topDown: "arrow-down", sideToSide: "arrow-left-right" };

interface Tile<V> {
  readonly value: V;
  readonly label: string;
  readonly icon?: string;
  readonly badge?: string;
}

/** A radio group of tiles: arrows move and choose at once, wrapping; the chosen (else suggested) tile is the tab stop. */
function Tiles<V extends string | boolean>(props: { label: string; tiles: readonly Tile<V>[]; value: V | null; suggested: V; disabled: boolean; onChoose: (value: V) => void; suggestedLabel?: string }) {
  const stop = props.value ?? props.suggested;
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>, index: number) => {
    const by = event.key === "ArrowRight" || event.key === "ArrowDown" ? 1 : event.key === "ArrowLeft" || event.key === "ArrowUp" ? -1 : 0;
    if (by === 0 || props.disabled) return;
    event.preventDefault();
    const next = (index + by + props.tiles.length) % props.tiles.length;
    const buttons = event.currentTarget.parentElement?.querySelectorAll<HTMLElement>("[role=radio]");
    buttons?.[next]?.focus();
    const tile = props.tiles[next];
    if (tile) props.onChoose(tile.value);
  };
  return (
    <div className="vqe-tiles" role="radiogroup" aria-label={props.label}>
      {props.tiles.map((tile, i) => (
        <div
          key={String(tile.value)}
          role="radio"
          className="vqe-tiles__tile"
          aria-checked={tile.value === props.value}
          aria-disabled={props.disabled || undefined}
          aria-label={tile.badge ? `${tile.label} — ${tile.badge}` : tile.label}
          data-suggested={props.value === null && tile.value === props.suggested ? "" : undefined}
          tabIndex={tile.value === stop ? 0 : -1}
          onKeyDown={(event) => onKeyDown(event, i)}
          onClick={() => !props.disabled && props.onChoose(tile.value)}
        >
          {tile.icon ? <Icon name={tile.icon} /> : null}
          <span>{tile.label}</span>
          {tile.badge ? <small>{tile.badge}</small> : null}
          {props.value === null && tile.value === props.suggested && props.suggestedLabel ? <small>{props.suggestedLabel}</small> : null}
        </div>
      ))}
    </div>
  );
}

/** "How will you work this?": asked once on charts that can be worked side to side, before their rows show. */
export function WorkItQuestion() {
  const { ctl } = useEditor();
  const core = ctl.core;
  useDocumentRevision(core.doc);
  const t = core.t;
  const chart = core.pattern;
  const editable = canEdit(core);
  const current = currentWorkIt(chart);
  const choose = (choice: WorkIt) =>
    performCommand(core, setInstructionSettingsCommand(workItPatch(choice, chart.craft)), t("workIt.history.chose"), { allowWhileTracking: true });
  const turn = (on: boolean) => performCommand(core, setInstructionSettingsCommand({ stitchesTurned: on }), t("workIt.history.turned"), { allowWhileTracking: true });
  const tiles = workItChoices(chart.craft).map((value) => ({ value, label: t(`workIt.${value}`), icon: ICONS[value] }));
  return (
    <div className="vqe-workit" role="group" aria-labelledby="vqe-workit-title">
      <h3 id="vqe-workit-title">{t("workIt.title")}</h3>
      <p>{t("workIt.lede")}</p>
      <Tiles label={t("workIt.label")} tiles={tiles} value={current} suggested={suggestedWorkIt(chart)} disabled={!editable} onChoose={choose} suggestedLabel={t("workIt.suggested")} />
      <p className="vqe-panel__note">{t("workIt.note")}</p>
      {current === "sideToSide" ? (
        <>
          <p>{t("workIt.turnedQuestion")}</p>
          <Tiles
            label={t("workIt.turnedGroup")}
            tiles={[
              { value: true, label: t("workIt.turnedYes"), badge: t("workIt.recommended") },
              { value: false, label: t("workIt.turnedNo") },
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
