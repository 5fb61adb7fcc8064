// One request of a photo tool to its model: the engine's picture for the
// model, the model's job on it, and the answer or the failure, taken only
// while the request is still the newest one. Ending the session (a newer
// request, or the tool no longer wanted) drops what is still to come and
// cancels the model's job.

/** An AI job still running after this long shows its progress and Stop. */
export const SLOW_AFTER_MS = 300;

export interface ToolJob<A> {
  /** The model's job, for cancelling it; null when the job cannot be cancelled. */
  readonly job: number | null;
  readonly done: Promise<A>;
}

export interface ToolSession<P, A> {
  /** The picture the model works on. */
  readonly picture: () => Promise<P>;
  /** Starts the model's job on the picture. */
  readonly run: (picture: P) => ToolJob<A>;
  /** Cancels a job that has an id. */
  readonly cancel?: (job: number) => void;
  readonly onAnswer: (answer: A, picture: P) => void;
  /** A failure of the picture or the job (a cancel among them). */
  readonly onFailure: (error: unknown) => void;
  /** The request has settled, answered or not, while it is still the newest. */
  readonly onSettled?: () => void;
}

export interface ToolSessionHandle {
  /** Drops what is still to come and cancels the job (an effect's clean-up). */
  readonly end: () => void;
  /** Cancels the job, whose failure then arrives as a cancel (Stop). */
  readonly stop: () => void;
}

export function startToolSession<P, A>(session: ToolSession<P, A>): ToolSessionHandle {
  let alive = true;
  let job: number | null = null;
  session
    .picture()
    .then(async (picture) => {
      if (!alive) return;
      const run = session.run(picture);
      job = run.job;
      const answer = await run.done.finally(() => {
        job = null;
      });
      if (alive) session.onAnswer(answer, picture);
    })
    .catch((error: unknown) => {
      if (alive) session.onFailure(error);
    })
    .finally(() => {
      if (alive) session.onSettled?.();
    });
  return {
    end: () => {
      alive = false;
      if (job !== null) session.cancel?.(job);
    },
    stop: () => {
      if (job !== null) session.cancel?.(job);
    },
  };
}
