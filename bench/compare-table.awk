# The table of bench/compare.sh from its result lines "round program size value" (value: CPU
# microseconds per step for the benchmarks, trigger events of the warm-up for PROGRAM:events,
# a real-time factor for idle:SCENE and driving:SCENE, microseconds for startup:PROGRAM,
# frames per second for glxgears and window). Pairs are matched by round; each ratio is the
# median over rounds, printed with its lowest and highest round. `scenes` names the scenes
# run idle.

function sort(a, n,    i, j, t) {
  for (i = 2; i <= n; ++i)
    for (j = i; j > 1 && a[j] < a[j - 1]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
}

# Median over rounds of ours / reference for one size (or of ours alone when ref is ""); the
# lowest and highest round go to lo and hi, the number of rounds to count.
function ratio(ours, ref, size,    r, n, list) {
  n = 0
  for (r = 1; r <= rounds; ++r)
    if (((ours, size, r) in v) && (ref == "" || ((ref, size, r) in v)))
      list[++n] = ref == "" ? v[ours, size, r] : v[ours, size, r] / v[ref, size, r]
  count = n
  if (n == 0) { lo = hi = -1; return -1 }
  sort(list, n)
  lo = list[1]; hi = list[n]
  return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
}

# "0.93x (0.90-0.97)": the median just taken with its spread, in format f.
function spread(q, f, unit) {
  if (q < 0) return "not measured"
  return sprintf(f unit " (" f "-" f ")", q, lo, hi)
}

# The program's cost per car at 10, 100 and 1000 cars into cost[1..3]; returns largest / smallest.
function perCar(program, cost,    i, least, most) {
  least = most = 0
  for (i = 1; i <= 3; ++i) {
    cost[i] = ratio(program, "", cars[i]) / cars[i]
    if (least == 0 || cost[i] < least) least = cost[i]
    if (cost[i] > most) most = cost[i]
  }
  return most / least
}

function row(figure, measured, target, met) {
  printf "%-46s %-34s %-16s %s\n", figure, measured, target, met == "" ? "" : (met ? "met" : "NOT met")
}

{ v[$2, $3, $1] = $4; if ($1 > rounds) rounds = $1 }

END {
  row("figure", "median (lowest-highest)", "target", "")
  row("------", "-----------------------", "------", "")
  split("50 200 1000 5000", bodies, " ")
  for (i = 1; i <= 4; ++i) {
    q = ratio("physics_bench", "bullet_physics_bench", bodies[i])
    row("physics_bench / Bullet, " bodies[i] " bodies", spread(q, "%.2f", "x"), "<= 1.0x", q >= 0 && q <= 1.0)
  }
  # Both programs step the same bodies through the same zones: the trigger events of their
  # 300 warm-up steps must be the same number (a check that they do the same work).
  for (i = 1; i <= 4; ++i) {
    a = ratio("physics_bench:events", "", bodies[i]); alo = lo; ahi = hi
    b = ratio("bullet_physics_bench:events", "", bodies[i])
    same = a >= 0 && a == b && alo == ahi && lo == hi
    row("  trigger events of 300 steps, " bodies[i] " bodies", sprintf("%d ours, %d Bullet", a, b), "equal", same)
  }
  for (i = 1; i <= 4; ++i) {
    ours[i] = ratio("physics_bench", "", bodies[i]) / (bodies[i] + 1)
    ref[i] = ratio("bullet_physics_bench", "", bodies[i]) / (bodies[i] + 1)
  }
  row("cost per body 50 -> 1000 -> 5000, ours", sprintf("%.2f -> %.2f -> %.2f us", ours[1], ours[3], ours[4]), "", "")
  row("cost per body 50 -> 1000 -> 5000, Bullet", sprintf("%.2f -> %.2f -> %.2f us", ref[1], ref[3], ref[4]), "", "")
  g = (ours[4] / ours[1]) / (ref[4] / ref[1])
  row("  growth 50 -> 5000, ours / Bullet's", sprintf("%.2f (%.2fx / %.2fx)", g, ours[4] / ours[1], ref[4] / ref[1]),
      "<= 1.3", g <= 1.3)
  split("10 100 1000", cars, " ")
  flat = perCar("traffic_bench", car)
  row("traffic_bench per car 10 -> 100 -> 1000", sprintf("%.2f -> %.2f -> %.2f us", car[1], car[2], car[3]), "", "")
  row("  largest / smallest", sprintf("%.2f", flat), "<= 1.2 (flat)", flat <= 1.2)
  # The model's own spread, for reading the row above: Bullet's part of both grows alike.
  flat = perCar("bullet_traffic_bench", car)
  row("plain-Bullet cars per car 10 -> 100 -> 1000", sprintf("%.2f -> %.2f -> %.2f us", car[1], car[2], car[3]), "", "")
  row("  largest / smallest", sprintf("%.2f", flat), "", "")
  for (i = 1; i <= 3; ++i) {
    q = ratio("traffic_bench", "bullet_traffic_bench", cars[i])
    row("traffic_bench / plain-Bullet cars, " cars[i] " cars", spread(q, "%.2f", "x"), "<= 1.5x", q >= 0 && q <= 1.5)
  }
  # Headless real time: simulated seconds per CPU second of the frames alone.
  q = ratio("idle:Level1", "", 0)
  row("Level1 headless idle, frames alone", spread(q, "%.0f", "x"), ">= 1000x", q >= 1000)
  q = ratio("driving:Level1", "", 0)
  row("Level1 headless driving (recorded drive)", spread(q, "%.0f", "x"), ">= 700x", q >= 700)
  n = split(scenes, scene, " ")
  for (i = 1; i <= n; ++i) {
    if (scene[i] == "Level1") continue
    q = ratio("idle:" scene[i], "", 0)
    row(scene[i] " headless idle, frames alone", spread(q, "%.0f", "x"), ">= 600x", q >= 600)
  }
  q = ratio("startup:game", "startup:glxgears", 0)
  if (q >= 0) {
    measured = spread(q, "%.2f", "x")
    measured = measured sprintf(", %.0f / %.0f ms", ratio("startup:game", "", 0) / 1000,
                                ratio("startup:glxgears", "", 0) / 1000)
    row("start to first frame / glxgears', same X", measured, "<= 2.0x", q <= 2.0)
    m = ratio("startup:menu", "startup:glxgears", 0)
    if (m >= 0)
      row("  to the main menu's first drawn frame", spread(m, "%.2f", "x") sprintf(", %.0f ms",
          ratio("startup:menu", "", 0) / 1000), "<= 2.0x", m <= 2.0)
  }
  else
    row("start to first frame / glxgears'", "not measured (xvfb-run, glxgears)", "<= 2.0x", "")
  w = ratio("window", "glxgears", 0)
  if (w >= 0)
    row("Level1 window 1280x720 / glxgears, same X", sprintf("%.2f (%.1f / %.1f fps)", w, ratio("window", "", 0),
        ratio("glxgears", "", 0)), ">= 0.5", w >= 0.5)
  else
    row("Level1 window / glxgears", "not measured (run with --gl)", ">= 0.5", "")
}
