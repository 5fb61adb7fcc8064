import { useId } from "react";
import { Button, Icon } from "../components";
import { recoveryMetaLine, type RecentEntry, type RecoveryCandidate } from "../../app/persistence";
import type { Translate } from "./translate";
import { useCandidateThumbnail, type ReadThumbnail } from "./use-candidate-thumbnail";

export interface RecoveryItemProps {
  readonly candidate: RecoveryCandidate;
  readonly readThumbnail: ReadThumbnail;
  readonly recents: readonly RecentEntry[];
  readonly now: number;
  readonly locale?: string;
  readonly busy: boolean;
  readonly onRestore: () => void;
  readonly onDiscard: () => void;
  readonly t: Translate;
}

/** One piece of recovered work: picture, name, craft and age, and its two buttons. */
export function RecoveryItem({
  candidate,
  readThumbnail,
  recents,
  now,
  locale,
  busy,
  onRestore,
  onDiscard,
  t,
}: RecoveryItemProps) {
  const thumb = useCandidateThumbnail(candidate, readThumbnail, recents);
  const nameId = useId();
  return (
    <li className="vq-recovery__item">
      <div className="vq-recovery__thumb">
        {thumb ? <img src={thumb} alt="" /> : <Icon name="grid-3x3" className="vq-recovery__grid" />}
      </div>
      <div className="vq-recovery__text">
        <span id={nameId} className="vq-recovery__name" title={candidate.name}>
          {candidate.name}
        </span>
        <span className="vq-recovery__meta">{recoveryMetaLine(candidate, now, t, locale)}</span>
      </div>
      <div className="vq-recovery__actions">
        <Button size="sm" variant="ghost" disabled={busy} aria-describedby={nameId} onClick={onDiscard}>
          {t("recovery.discard")}
        </Button>
        <Button size="sm" disabled={busy} aria-describedby={nameId} onClick={onRestore}>
          {t("recovery.open")}
        </Button>
      </div>
    </li>
  );
}
