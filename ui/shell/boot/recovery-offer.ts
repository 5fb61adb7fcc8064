import {
  candidateKey,
  systemClock,
  type Clock,
  type RecoveryCandidate,
  type RecoveryStore,
} from "../../app/persistence";
import type { OverlayStore } from "../overlays";
import type { Unsubscribe } from "../../base/services/types";

/** After a session would count as stopped, wait this much longer, so its heartbeat is surely old enough. */
export const LOOK_AGAIN_SLACK_MS = 1_000;

/**
 * Offers the work of runs that stopped without ending cleanly in the
 * recovery dialog: what start-up found, and again whenever a session that
 * still looked alive then (a run killed moments before this one started)
 * would count as stopped. Each look that finds work not offered yet in this
 * run opens the dialog with everything still waiting. Nothing is marked as
 * announced: work left waiting stays under Recovered work on the start
 * screen and is offered again at the next start. Answers the operation that
 * stops looking.
 */
export function offerRecoveredWork(
  recovery: Pick<RecoveryStore, "findCandidates" | "getPending" | "nextLookAt">,
  overlays: Pick<OverlayStore, "openDialog">,
  found: readonly RecoveryCandidate[],
  clock: Clock = systemClock,
): Unsubscribe {
  const offered = new Set<string>();
  let timer: ReturnType<Clock["setTimeout"]> | null = null;
  let stopped = false;

  const offer = (candidates: readonly RecoveryCandidate[]) => {
    if (candidates.every((c) => offered.has(candidateKey(c)))) return;
    for (const c of candidates) offered.add(candidateKey(c));
    overlays.openDialog({ kind: "recovery", mode: "crash", candidates: recovery.getPending() });
  };
  const scheduleLook = () => {
    const at = recovery.nextLookAt();
    if (stopped || at === null) return;
    timer = clock.setTimeout(() => void look(), Math.max(0, at - clock.now()) + LOOK_AGAIN_SLACK_MS);
  };
  const look = async () => {
    timer = null;
    const candidates = await recovery.findCandidates().catch(() => null);
    if (stopped) return;
    if (candidates) offer(candidates);
    scheduleLook();
  };

  offer(found);
  scheduleLook();
  return () => {
    stopped = true;
    if (timer !== null) clock.clearTimeout(timer);
  };
}
