/**
 * The root component until interface boot lands: it shows that the page came
 * from the program's asset table and nothing more. Boot replaces it with the
 * application frame.
 */
export function Root() {
  return (
    <main className="vq-root" aria-label="Marrowlace">
      <h1 className="vq-root__title">Marrowlace</h1>
      <p className="vq-root__line">Charts for yarn and needle crafts.</p>
    </main>
  );
}
