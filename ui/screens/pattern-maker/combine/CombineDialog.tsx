import { useEffect, useState } from "react";
import {
  candidatePieceNames,
  failureText,
  combineGarment,
  findCombinableGarments,
  type CombineCandidate,
  type CombineCore,
} from "../../../app/garments";
import { PrimaryButton, SecondaryButton, Spinner } from "../../../shell/components";
import { DialogFrame } from "../../../shell/overlays";
import { tellCombineFailed } from "./failure";
import { watchFrames } from "./trace";
import "./combine.css";

const SEPARATOR = " · ";

/** The medium date of a time in the locale, or in the web view's own when the locale is no language tag ("C"). */
function mediumDate(time: number, locale: string | undefined): string {
  try {
    return new Intl.DateTimeFormat(locale, { dateStyle: "medium" }).format(time);
  } catch {
    return new Intl.DateTimeFormat(undefined, { dateStyle: "medium" }).format(time);
  }
}

/** One candidate's line under its title: pieces and date, then what was left out and what was not found. */
function detailsOf(t: CombineCore["t"], candidate: CombineCandidate, locale: string | undefined): string {
  const date = mediumDate(candidate.changedAt, locale);
  const parts = [t("pm.combine.count", { count: candidate.pieces.length, date })];
  if (candidate.olderCopies > 0) parts.push(t("pm.combine.older", { count: candidate.olderCopies }));
  if (candidate.missing.length > 0) parts.push(t("pm.combine.missing", { count: candidate.missing.length }));
  return parts.join(SEPARATOR);
}

/**
 * "Combine garment pieces": the garments saved as separate piece files,
 * newest first, each with its Combine button. The search stops when the
 * dialog closes; a combination that made its tab closes the dialog.
 */
export function CombineDialog({
  core,
  close,
  locale,
}: {
  readonly core: CombineCore;
  readonly close: () => void;
  readonly locale?: string;
}) {
  const { t } = core;
  const [candidates, setCandidates] = useState<readonly CombineCandidate[] | null>(null);
  const [running, setRunning] = useState(false);
  useEffect(() => {
    let live = true;
    const began = performance.now();
    const frames = watchFrames();
    findCombinableGarments(core, undefined, { stopped: () => !live }).then(
      (found) => {
        // The benchmarks read this trace: the search's time and the page's longest wait for a frame meanwhile.
        const longest = frames.stop();
        console.info(
          `[pm] combine search found ${found.length} garments in ${Math.round(performance.now() - began)} ms, longest frame ${Math.round(longest)} ms`,
        );
        if (live) setCandidates(found);
      },
      (error: unknown) => {
        frames.stop();
        core.log.warn("pm.combine.searchFailed", { error: failureText(error) });
        if (live) setCandidates([]);
      },
    );
    return () => {
      live = false;
    };
  }, [core]);

  const combine = async (candidate: CombineCandidate) => {
    setRunning(true);
    try {
      if ((await combineGarment(core, candidate)) !== null) return close();
    } catch (error) {
      tellCombineFailed(core, error);
    }
    setRunning(false);
  };

  return (
    <DialogFrame
      title={t("pm.combine.title")}
      description={t("pm.combine.intro")}
      size="md"
      onClose={close}
      closeLabel={t("action.close")}
      footer={<SecondaryButton onClick={close}>{t("action.close")}</SecondaryButton>}
    >
      {candidates === null ? (
        <p className="vq-combine__searching" role="status">
          <Spinner /> {t("pm.combine.searching")}
        </p>
      ) : candidates.length === 0 ? (
        <p role="status">{t("pm.combine.none")}</p>
      ) : (
        <ul className="vq-combine__list">
          {candidates.map((candidate) => (
            <li key={candidate.ref.key} className="vq-combine__row">
              <div className="vq-combine__text">
                <strong>{candidate.title}</strong>
                <span>{detailsOf(t, candidate, locale)}</span>
                <span className="vq-combine__pieces">{candidatePieceNames(candidate).join(", ")}</span>
              </div>
              <PrimaryButton
                disabled={running}
                aria-label={`${t("pm.combine.action")}: ${candidate.title}`}
                onClick={() => void combine(candidate)}
              >
                {t("pm.combine.action")}
              </PrimaryButton>
            </li>
          ))}
        </ul>
      )}
    </DialogFrame>
  );
}
