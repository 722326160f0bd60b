! Writes g_edit_table.txt: reals next to the decimal boundaries where Gw.d changes its form or its
! number of decimals, and the fields GNU Fortran writes for them.
!   gfortran -o /tmp/make_g_edit_table make_g_edit_table.f90
!   /tmp/make_g_edit_table | awk '!seen[$0]++' > g_edit_table.txt
! Each line: kind (4 or 8), the value's bits in hexadecimal, the format ("*" for a list-directed
! write, whose leading blank is kept), "|", the record written, "|".
program make_g_edit_table
  implicit none
  integer, parameter :: qp = 16
  character(len=16), parameter :: f4(22) = [character(len=16) :: '(G8.1)', '(G9.2)', '(G10.3)', &
      '(G12.5)', '(G14.6)', '(G15.7)', '(G15.8)', '(G16.9)', '(G18.10)', '(G20.12)', '(G15.7E2)', &
      '(1PG15.7E2)', '(1PG15.8E2)', '(1PG20.11E3)', '(2PG14.6)', '(-1PG12.4)', '(3PG16.8)', '(G0)', &
      '(G0.7)', '(G30.20)', '(SP,G12.5)', '(G45.35)']
  character(len=16), parameter :: f8(21) = [character(len=16) :: '(G8.1)', '(G10.3)', '(G13.4)', &
      '(G15.7)', '(G20.11)', '(G22.13)', '(G24.14)', '(G25.15)', '(G25.16)', '(G26.17)', '(G30.20)', &
      '(1PG25.16E3)', '(1PG20.11E3)', '(-2PG24.15)', '(2PG26.16)', '(1PG12.4)', '(G0)', &
      '(G0.5)', '(G0.12)', '(G40.30)', '(G55.45)']
  integer :: i
  do i = 1, size(f4)
    call one_format4(trim(f4(i)))
  end do
  call one_format4('*')
  do i = 1, size(f8)
    call one_format8(trim(f8(i)))
  end do
  call one_format8('*')
contains
  ! Significant digits the format rounds to (G0 and list-directed: those of the kind).
  integer function digits_of(f, kind_digits)
    character(len=*), intent(in) :: f
    integer, intent(in) :: kind_digits
    integer :: p, q
    digits_of = kind_digits
    p = index(f, '.')
    if (p == 0) return
    q = p + 1
    do while (q <= len(f))
      if (f(q:q) < '0' .or. f(q:q) > '9') exit
      q = q + 1
    end do
    read (f(p+1:q-1), *) digits_of
  end function

  ! Centres: 10^s and 10^s (1 - 5 10^-(d+1)) for s from -2 to d + 1.
  subroutine centres(d, c, n)
    integer, intent(in) :: d
    real(qp), intent(out) :: c(:)
    integer, intent(out) :: n
    integer :: s
    n = 0
    do s = -2, d + 1
      n = n + 1
      c(n) = 10.0_qp**s
      n = n + 1
      c(n) = 10.0_qp**s * (1.0_qp - 5.0_qp * 10.0_qp**(-d - 1))
    end do
  end subroutine

  subroutine one_format4(f)
    character(len=*), intent(in) :: f
    real(qp) :: c(100)
    integer :: n, i, j
    real(4) :: x
    call centres(digits_of(f, 9), c, n)
    do i = 1, n
      x = real(c(i), 4)
      do j = 1, 2
        x = nearest(x, -1.0)
      end do
      do j = -2, 2
        call line4(f, x)
        if (j == 0) call line4(f, -x)
        x = nearest(x, 1.0)
      end do
    end do
  end subroutine

  subroutine one_format8(f)
    character(len=*), intent(in) :: f
    real(qp) :: c(100)
    integer :: n, i, j
    real(8) :: x
    call centres(digits_of(f, 17), c, n)
    do i = 1, n
      x = real(c(i), 8)
      do j = 1, 2
        x = nearest(x, -1.0d0)
      end do
      do j = -2, 2
        call line8(f, x)
        if (j == 0) call line8(f, -x)
        x = nearest(x, 1.0d0)
      end do
    end do
  end subroutine

  subroutine line4(f, x)
    character(len=*), intent(in) :: f
    real(4), intent(in) :: x
    character(len=80) :: out
    write (*, '(A,Z8.8,A)', advance='no') '4 ', transfer(x, 0_4), ' ' // f // '|'
    if (f == '*') then
      write (out, *) x
      write (*, '(A)', advance='no') out(1:17)
    else
      write (*, f, advance='no') x
    end if
    write (*, '(A)') '|'
  end subroutine

  subroutine line8(f, x)
    character(len=*), intent(in) :: f
    real(8), intent(in) :: x
    character(len=80) :: out
    write (*, '(A,Z16.16,A)', advance='no') '8 ', transfer(x, 0_8), ' ' // f // '|'
    if (f == '*') then
      write (out, *) x
      write (*, '(A)', advance='no') out(1:26)
    else
      write (*, f, advance='no') x
    end if
    write (*, '(A)') '|'
  end subroutine
end program
