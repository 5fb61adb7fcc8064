import type { ReactNode } from "react";
import { Button } from "../components";
import type { Translate } from "../text";
import "./track-bar.css";

export interface ProgressTrackBarProps {
  readonly translate: Translate;
  /** The position shown, counted from 1. */
  readonly line: number;
  readonly total: number;
  readonly percent: number;
  readonly complete: boolean;
  readonly canMark: boolean;
  /** Names the meter ("Rows", "Pages"). */
  readonly unitLabel: string;
  /** The primary button's label while not complete; "Next row" when absent. */
  readonly nextLabel?: string;
  readonly onBack: () => void;
  readonly onNext: () => void;
  readonly onReset: () => void;
  /** Drawn above the meter (a view's own mark button). */
  readonly extra?: ReactNode;
  readonly compact?: boolean;
}

/** The progress of one subject with Back, Next (or Done) and Start over. */
export function ProgressTrackBar(props: ProgressTrackBarProps) {
  const { translate: t, complete, compact = false } = props;
  const reading = t("sa.progress", { line: props.line, total: props.total, percent: props.percent });
  const size = compact ? "sm" : "lg";
  return (
    <div className="vq-track-bar" data-complete={complete ? "" : undefined} data-compact={compact ? "" : undefined}>
      {props.extra}
      <div className="vq-track-bar__meter">
        <progress max={100} value={props.percent} aria-label={props.unitLabel} aria-valuetext={reading} />
        <span className="vq-track-bar__reading">{reading}</span>
      </div>
      <div className="vq-track-bar__actions">
        <Button
          size={size}
          icon="chevron-left"
          aria-label={t("sa.back")}
          disabled={!props.canMark}
          onClick={props.onBack}
        >
          {compact ? undefined : t("sa.back")}
        </Button>
        <Button
          size={size}
          variant="primary"
          icon={complete ? "check" : undefined}
          trailingIcon={complete ? undefined : "chevron-right"}
          disabled={!props.canMark}
          onClick={props.onNext}
        >
          {complete ? t("sa.done") : (props.nextLabel ?? t("sa.next"))}
        </Button>
        <Button size={size} variant="ghost" icon="rotate-ccw" disabled={!props.canMark} onClick={props.onReset}>
          {t("progress.startOver")}
        </Button>
      </div>
    </div>
  );
}
