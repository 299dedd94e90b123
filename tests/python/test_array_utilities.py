import math
import pathlib

import numpy as np
import pytest
from scipy import special, stats

import _Math

NAN = float("nan")


# --- movmax ---------------------------------------------------------------------------------


def queue_front(window):
    """The front of the monotonic queue after pushing the window's samples in order.

    Without NaN this is the window's largest value; a NaN is never removed from the back."""
    queue = []
    for value in window:
        while queue and value >= queue[-1]:
            queue.pop()
        queue.append(value)
    return queue[0]


def windows(n, k, location):
    offset = 0 if location < 0 else (k // 2 if location == 0 else k)
    for t in range(n):
        if t < offset:
            yield slice(0, t + offset)
        elif t <= n - k + offset:
            yield slice(t - offset, t - offset + k)
        else:
            yield slice(t + offset - k, n)


def valid_ks(n, location):
    top = n if location == 0 else (n + 1) // 2
    return range(1, top + 1)


@pytest.mark.parametrize("location", [-3, -1, 0, 1, 2])
@pytest.mark.parametrize("n", [1, 2, 5, 8, 13, 40])
def test_movmax_against_window_maxima(n, location):
    rng = np.random.default_rng(n * 10 + location)
    data = rng.integers(0, 6, n).astype(float)  # ties on purpose
    for k in valid_ks(n, location):
        expected = [data[w].max() for w in windows(n, k, location)]
        np.testing.assert_array_equal(_Math.movmax(data, k, location), expected, err_msg=f"k={k}")


@pytest.mark.parametrize("location", [-1, 0, 1])
def test_movmax_nan_follows_queue_rule(location):
    rng = np.random.default_rng(7 + location)
    for trial in range(30):
        n = int(rng.integers(1, 25))
        data = rng.normal(size=n)
        data[rng.random(n) < 0.25] = NAN
        for k in valid_ks(n, location):
            expected = [queue_front(data[w]) for w in windows(n, k, location)]
            np.testing.assert_array_equal(_Math.movmax(data, k, location), expected, err_msg=f"{data}, k={k}")


@pytest.mark.parametrize(
    "data, k, location, expected",
    [
        ([1, 3, 2, 5, 4], 3, 0, [1, 3, 5, 5, 5]),
        ([1, 3, 2, 5, 4], 3, -1, [3, 5, 5, 5, 5]),
        ([1, 3, 2, 5, 4], 4, 0, [3, 3, 5, 5, 5]),
        ([1, 3, 2, 5, 4], 2, 1, [3, 3, 3, 3, 5]),
        ([1, 3, 2, 5, 4], 1, 1, [1, 1, 3, 2, 5]),
        ([1, 3, 2, 5, 4], 1, 0, [1, 3, 2, 5, 4]),
        ([1, 3, 2, 5, 4], 5, 0, [3, 3, 5, 5, 5]),
        ([NAN, 1, 2, 0], 2, 0, [NAN, NAN, 2, 2]),
    ],
)
def test_movmax_examples(data, k, location, expected):
    np.testing.assert_array_equal(_Math.movmax(np.array(data, float), k, location), expected)


def test_movmax_parameters_and_copy():
    data = np.array([4.0, 1.0, 3.0, 2.0])
    kept = data.copy()
    by_position = _Math.movmax(data, 2)
    np.testing.assert_array_equal(by_position, _Math.movmax(data, 2, 0))
    np.testing.assert_array_equal(by_position, _Math.movmax(data=data, k=2, location=0))
    np.testing.assert_array_equal(data, kept)
    assert _Math.movmax(data.reshape(4, 1), 2).shape == (4,)


def reference_cases():
    """Outputs of movmax recorded from an earlier build that reduced every edge window from
    scratch, on data full of NaN, infinities and ties, for every location sign and for odd and
    even k, up to the largest k each location allows."""
    stored = np.load(pathlib.Path(__file__).parent / "data" / "movmax_reference.npz")

    def decode(codes):
        values = codes.astype(float)
        values[codes == 100] = NAN
        values[codes == 101] = np.inf
        values[codes == -101] = -np.inf
        return values

    samples, outputs = decode(stored["samples"]), decode(stored["outputs"])
    starts = np.concatenate([[0], np.cumsum(stored["lengths"])])
    cases, at = {}, 0
    for index, location, k in stored["cases"]:
        n = stored["lengths"][index]
        cases.setdefault((int(index), int(location)), []).append((int(k), outputs[at : at + n]))
        at += n
    return [
        (samples[starts[index] : starts[index + 1]], location, ks) for (index, location), ks in cases.items()
    ]


@pytest.mark.parametrize("data, location, expected", reference_cases())
def test_movmax_matches_recorded_outputs(data, location, expected):
    for k, out in expected:
        np.testing.assert_array_equal(_Math.movmax(data, k, location), out, err_msg=f"k={k}")
        # Any location of the same sign places the windows alike.
        np.testing.assert_array_equal(_Math.movmax(data, k, 5 * location), out, err_msg=f"k={k}")


def test_movmax_reads_any_layout_alike():
    rng = np.random.default_rng(11)
    data = rng.normal(size=301)
    data[rng.random(301) < 0.2] = NAN
    for view in (data[::3], data[::-1], np.asfortranarray(data[:, None]), data.astype(np.float32), list(data)):
        dense = np.array(view, dtype=float).reshape(-1)
        for k, location in [(1, 0), (8, 0), (9, 0), (40, -1), (41, 1)]:
            np.testing.assert_array_equal(_Math.movmax(view, k, location), _Math.movmax(dense, k, location))


@pytest.mark.parametrize(
    "n, k, location, words",
    [
        (5, 0, 0, "at least 1"),
        (5, -2, 1, "at least 1"),
        (5, 6, 0, "exceeds the number of samples"),
        (0, 1, 0, "exceeds the number of samples"),
        (5, 4, 1, "non-zero location"),
        (5, 4, -1, "non-zero location"),
        (4, 3, 1, "non-zero location"),
    ],
)
def test_movmax_refuses_windows_outside_the_data(n, k, location, words):
    with pytest.raises(ValueError, match=words):
        _Math.movmax(np.arange(float(n)), k, location)


# --- hyperspherical coordinates ---------------------------------------------------------------


@pytest.mark.parametrize("d", [2, 3, 4, 5, 7])
def test_coordinates_round_trip(d):
    rng = np.random.default_rng(d)
    x = rng.normal(size=(50, d)) * rng.uniform(0.1, 10, size=(50, 1))
    t = _Math.x_to_t(x)
    assert t.shape == x.shape
    np.testing.assert_allclose(t[:, 0], np.linalg.norm(x, axis=1), rtol=1e-14)
    assert np.all((t[:, 1 : d - 1] >= 0) & (t[:, 1 : d - 1] <= np.pi))
    assert np.all((t[:, d - 1] > -np.pi) & (t[:, d - 1] <= np.pi))
    np.testing.assert_allclose(_Math.t_to_x(t), x, rtol=1e-12, atol=1e-12)
    np.testing.assert_allclose(_Math.x_to_t(_Math.t_to_x(t)), t, rtol=1e-12, atol=1e-12)


def test_coordinates_three_dimensions_match_polar_and_azimuth():
    rng = np.random.default_rng(3)
    x = rng.normal(size=(20, 3))
    r = np.linalg.norm(x, axis=1)
    t = _Math.x_to_t(x)
    np.testing.assert_allclose(t[:, 1], np.arccos(x[:, 0] / r), rtol=1e-12)
    np.testing.assert_allclose(t[:, 2], np.arctan2(x[:, 2], x[:, 1]), rtol=1e-12)


def test_coordinates_examples_and_shapes():
    np.testing.assert_allclose(_Math.x_to_t([[3.0, 4.0]]), [[5.0, math.atan2(4, 3)]])
    np.testing.assert_allclose(_Math.x_to_t([[0.0, 0.0, 1.0]]), [[1.0, np.pi / 2, np.pi / 2]])
    np.testing.assert_array_equal(_Math.x_to_t(np.zeros((1, 4))), np.zeros((1, 4)))
    np.testing.assert_allclose(_Math.t_to_x([[2.0, 0.3]]), [[2 * math.cos(0.3), 2 * math.sin(0.3)]])
    for function in (_Math.x_to_t, _Math.t_to_x):
        assert function(np.zeros((0, 3))).shape == (0, 3)
        with pytest.raises(ValueError, match=r"^Wrong input shape, should have at least 2 columns\.$"):
            function(np.ones((3, 1)))
    assert _Math.t_to_x.__doc__.endswith("Convert from spherical to cartesian coordinates.\n")
    assert _Math.x_to_t.__doc__.endswith("Convert from cartesian to spherical coordinates.\n")


@pytest.mark.parametrize("d", [2, 3, 1000])
def test_x_to_t_against_suffix_norms(d):
    rng = np.random.default_rng(d)
    x = rng.normal(size=(4, d)) * np.array([[1e-3], [1.0], [1e3], [1.0]])
    x[3, d // 2 :] = 0.0  # a zero tail: the angles there are atan2(0, x)
    tails = np.sqrt(np.cumsum((x**2)[:, ::-1], axis=1)[:, ::-1])
    expected = np.empty_like(x)
    expected[:, 0] = tails[:, 0]
    expected[:, 1 : d - 1] = np.arctan2(tails[:, 1 : d - 1], x[:, : d - 2])
    expected[:, d - 1] = np.arctan2(x[:, d - 1], x[:, d - 2])
    np.testing.assert_allclose(_Math.x_to_t(x), expected, rtol=1e-13, atol=1e-15)


# --- von Mises-Fisher density -----------------------------------------------------------------


def log_vmf(kappa, mu, x):
    """The closed form in logarithms, with scipy's exponentially scaled Bessel function."""
    p = len(mu)
    nu = p / 2 - 1
    log_c = nu * np.log(kappa) - p / 2 * np.log(2 * np.pi) - (np.log(special.ive(nu, kappa)) + kappa)
    return kappa * np.dot(mu, x) + log_c


def unit(v):
    v = np.asarray(v, float)
    return v / np.linalg.norm(v)


@pytest.mark.parametrize("p", [2, 3, 4, 5])
@pytest.mark.parametrize("kappa", [0.01, 0.7, 3.0, 40.0, 300.0, 705.0, 720.0, 2000.0, 1e5])
def test_vmf_against_closed_form(p, kappa):
    rng = np.random.default_rng(p)
    mu = unit(rng.normal(size=p))
    for x in (mu, unit(mu + 0.01 * rng.normal(size=p)), unit(rng.normal(size=p))):
        got = _Math.von_mises_fisher_pdf(kappa, mu, x)
        expected = log_vmf(kappa, mu, x)
        if expected > -700:
            assert math.isfinite(got) and got > 0
            # kappa * (mu . x) carries a rounding error of order kappa * eps.
            assert math.log(got) == pytest.approx(expected, rel=1e-12, abs=1e-12 + 1e-15 * kappa)
        else:
            assert got == pytest.approx(0.0, abs=1e-300)


@pytest.mark.parametrize("p", [2, 3, 4, 5])
@pytest.mark.parametrize("kappa", [0.5, 5.0, 50.0, 500.0, 5000.0])
def test_vmf_against_scipy_distribution(p, kappa):
    rng = np.random.default_rng(10 + p)
    mu = unit(rng.normal(size=p))
    xs = np.vstack([mu, [unit(mu + 0.02 * rng.normal(size=p)) for _ in range(4)]])
    expected = stats.vonmises_fisher(mu, kappa).logpdf(xs)
    got = np.array([_Math.von_mises_fisher_pdf(kappa, mu, x) for x in xs])
    keep = expected > -700
    np.testing.assert_allclose(np.log(got[keep]), expected[keep], rtol=1e-9, atol=1e-9)


@pytest.mark.parametrize("p", [2, 3, 4, 5, 6, 9])
def test_vmf_uniform_at_zero_concentration(p):
    uniform = math.gamma(p / 2) / (2 * math.pi ** (p / 2))
    mu = unit(np.arange(1.0, p + 1))
    for x in (mu, -mu, unit(np.ones(p))):
        assert _Math.von_mises_fisher_pdf(0.0, mu, x) == pytest.approx(uniform, rel=1e-14)
    if p == 3:
        assert uniform == pytest.approx(1 / (4 * math.pi))


def test_vmf_high_dimension_small_kappa_near_uniform():
    # I_nu(kappa) underflows here while the density, close to uniform, is representable.
    p, kappa = 400, 1e-6
    log_uniform = math.lgamma(p / 2) - math.log(2) - p / 2 * math.log(math.pi)
    mu = unit(np.ones(p))
    for x, s in ((mu, 1.0), (-mu, -1.0)):
        value = _Math.von_mises_fisher_pdf(kappa, mu, x)
        assert math.log(value) == pytest.approx(log_uniform + kappa * s, rel=1e-13)


def test_vmf_examples_and_kappa_domain():
    north, south = np.array([0.0, 0, 1]), np.array([0.0, 0, -1])
    e = math.e
    assert _Math.von_mises_fisher_pdf(1.0, north, north) == pytest.approx(e / (2 * math.pi * (e - 1 / e)), rel=1e-14)
    assert _Math.von_mises_fisher_pdf(1.0, north, south) == pytest.approx(0.0249106, rel=1e-5)
    assert _Math.von_mises_fisher_pdf(0.0, [1.0, 0], [0.0, 1]) == pytest.approx(1 / (2 * math.pi))
    # For p = 3 the factor is even in kappa; elsewhere a negative kappa is a domain error.
    assert _Math.von_mises_fisher_pdf(-1.0, north, north) == pytest.approx(
        math.exp(-1) / (2 * math.pi * (e - 1 / e)), rel=1e-14
    )
    with pytest.raises(ValueError):
        _Math.von_mises_fisher_pdf(-1.0, [0.0, 0, 0, 1], [0.0, 0, 0, 1])
    with pytest.raises(ValueError):
        _Math.von_mises_fisher_pdf(1.0, [1.0], [1.0])


def test_vmf_large_kappa_stays_finite():
    for p in (2, 3, 4, 5, 10):
        mu = unit(np.ones(p))
        for kappa in (700.0, 710.0, 750.0, 1e4, 1e8):
            value = _Math.von_mises_fisher_pdf(kappa, mu, mu)
            assert math.isfinite(value) and value > 0, (p, kappa)
            # Near the mode the density grows like kappa^((p-1)/2).
            leading = (kappa / (2 * math.pi)) ** ((p - 1) / 2)
            assert value == pytest.approx(leading, rel=p * p / kappa)
        assert _Math.von_mises_fisher_pdf(1e4, mu, -mu) == 0.0


def test_vmf_matrix_form():
    rng = np.random.default_rng(5)
    mus = np.array([unit(rng.normal(size=4)) for _ in range(6)])
    x = unit(rng.normal(size=4))
    for kappa in (0.0, 2.0, 900.0):
        got = _Math.von_mises_fisher_pdf(kappa, mus, x)
        assert got.shape == (6,)
        np.testing.assert_allclose(got, [_Math.von_mises_fisher_pdf(kappa, mu, x) for mu in mus], rtol=1e-14)
    assert _Math.von_mises_fisher_pdf(1.0, np.zeros((0, 3)), np.ones(3)).shape == (0,)


def test_vmf_overload_selection_and_keywords():
    mu = unit([1.0, 2.0, 2.0])
    assert isinstance(_Math.von_mises_fisher_pdf(1.0, mu, mu), float)
    assert isinstance(_Math.von_mises_fisher_pdf(1.0, mu.reshape(3, 1), mu), float)
    assert isinstance(_Math.von_mises_fisher_pdf(kappa=1.0, mu=np.vstack([mu, mu]), x=mu), np.ndarray)
    assert _Math.von_mises_fisher_pdf.__doc__.count("Von-Mises Fisher pdf.") == 2


@pytest.mark.parametrize(
    "mu, x",
    [
        (np.ones(3), np.ones(2)),
        (np.ones(2), np.ones(3)),
        (np.ones((4, 3)), np.ones(2)),
        (np.ones((4, 2)), np.ones(3)),
    ],
)
def test_vmf_inconsistent_dimensions(mu, x):
    with pytest.raises(ValueError, match="^Inconsistent number of dimensions$"):
        _Math.von_mises_fisher_pdf(1.0, mu, x)
