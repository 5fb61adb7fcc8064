// Who wants pictures right now: screens and dialogs claim them while shown.

export interface PictureClaim {
  readonly onPicture: (file: File) => void;
  /** A claim made by an open dialog. */
  readonly dialog: boolean;
  /** False when the claimer handles paste keys itself and wants pictures from the paste command only. */
  readonly events?: boolean;
}

const claims: PictureClaim[] = [];

/** Adds a claim on top; the release removes its latest entry. */
export function claimPictures(claim: PictureClaim): () => void {
  claims.push(claim);
  return () => {
    const at = claims.lastIndexOf(claim);
    if (at >= 0) claims.splice(at, 1);
  };
}

/** The newest claim of that kind that takes paste events. */
export function claimForPaste(dialog: boolean): PictureClaim | undefined {
  for (let i = claims.length - 1; i >= 0; i--)
    if (claims[i].dialog === dialog && claims[i].events !== false) return claims[i];
  return undefined;
}

/** Gives the file to the newest claim that is not a dialog's (paste-command-only claims included); true when one took it. */
export function offerPictureToClaim(file: File): boolean {
  for (let i = claims.length - 1; i >= 0; i--) {
    if (!claims[i].dialog) {
      claims[i].onPicture(file);
      return true;
    }
  }
  return false;
}
